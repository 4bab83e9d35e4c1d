// SPDX-License-Identifier: MIT
// Leaving on the null platform: the graphics library started without a
// system driver must leave nothing that catches a stop signal, for the null
// platform puts in no handler of its own.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "platform/leaving.h"
#include "platform/window.h"

namespace {

// What a shell says of the child: its exit status, or 128 + the signal
// that ended it.
int shell_status_of_stopped_game(int signal_number)
{
    const pid_t child = fork();
    if (child == 0) {
        alarm(10);
        const rlimit no_core{0, 0};  // SIGQUIT would leave one behind
        setrlimit(RLIMIT_CORE, &no_core);
        start_graphics_library();
        leave_at_once_when_asked();
        std::raise(signal_number);
        _exit(0);  // the signal was caught and the game went on
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

TEST(Leaving, AStopSignalEndsTheGameAtOnceWithTheShellsStatus)
{
    for (int s : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(s);
        EXPECT_EQ(shell_status_of_stopped_game(s), 128 + s);
    }
}

}  // namespace
