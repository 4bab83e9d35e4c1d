// SPDX-License-Identifier: MIT
// No system to ask: threads wake when they ask to.
#include "platform/thread_slack.h"

long exchange_thread_slack(long)
{
    return 0;
}
