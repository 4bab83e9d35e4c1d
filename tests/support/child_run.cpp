// SPDX-License-Identifier: MIT
#include "child_run.h"

#include <sys/wait.h>
#include <unistd.h>

// Forks and runs the body in the child under an alarm, whose signal kills a child that overruns,
// so it never counts as a normal exit.
int run_in_child(const std::function<int()> &body, unsigned limit_s)
{
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        alarm(limit_s);
        // _exit skips the atexit handlers and stdio buffers inherited from the parent, which would
        // otherwise run or be flushed twice.
        _exit(body());
    }
    int status;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
