// SPDX-License-Identifier: MIT
#include "platform/thread_slack.h"

#include <sys/prctl.h>

// Reads the calling thread's slack before replacing it, so the caller can put it back.
long exchange_thread_slack(long nanoseconds)
{
    const long own = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    prctl(PR_SET_TIMERSLACK, nanoseconds, 0, 0, 0);
    return own;
}
