// SPDX-License-Identifier: MIT
// Windows has no per-thread timer slack: its timer's resolution is the
// process's own (set once at start-up), and threads wake when they ask to.
#include "platform/thread_slack.h"

long exchange_thread_slack(long)
{
    return 0;
}
