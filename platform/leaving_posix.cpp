// SPDX-License-Identifier: MIT
#include "platform/leaving.h"

#include <csignal>
#include <initializer_list>
#include <unistd.h>

// The graphics library's own handler shuts the library down inside the
// signal handler, racing the threads it stops, and now and then aborted half
// way. Nothing is lost by leaving: the progress file is replaced whole or not
// at all, and the system takes back the window, the sound and memory.
static void leave_at_once(int signal_number)
{
    _exit(128 + signal_number);
}

void leave_at_once_when_asked()
{
    for (int s : {SIGTERM, SIGINT, SIGHUP, SIGQUIT})
        std::signal(s, leave_at_once);
}
