// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/options.h"

namespace {

// Exercises the command line at two levels. The first tests hand argument lists to the reader
// inside this process and look at the request, the complaint, or the settings that result once the
// choices are laid over kept ones. The last test starts the built program through run_game, which
// forks, catches both output streams in pipes and reports the exit status. The list given here
// leaves out the program's own name, which is put in front before the count is taken, so an empty
// list still arrives as one argument.
command_line read(std::vector<const char *> args)
{
    args.insert(args.begin(), "kesmora");
    return read_command_line(static_cast<int>(args.size()), args.data());
}

using request = command_line::request;

TEST(CommandLine, ChoicesForThisGameLieOverTheKeptSettings)
{
    // Each value here shows up if an option wrongly touches a neighbour: "--scale 3" must change
    // the 2 and leave both flags true. Mute is already on, so --mute is tried on default settings
    // after the loop.
    const settings kept{true, 2, true};
    const struct
    {
        std::vector<const char *> args;
        settings expected;
    } cases[] = {
        {{}, kept},
        {{"--scale", "3"}, {true, 3, true}},
        {{"--scale=1"}, {true, 1, true}},
        {{"--windowed"}, {true, 2, false}},
        {{"--windowed", "--fullscreen"}, {true, 2, true}},
        {{"--fullscreen", "--windowed"}, {true, 2, false}},
    };
    for (const auto &c : cases) {
        const command_line line = read(c.args);
        EXPECT_EQ(line.what, request::play);
        EXPECT_EQ(with_command_line(kept, line), c.expected) << c.args.size() << " arguments";
    }
    EXPECT_TRUE(with_command_line(settings{}, read({"--mute"})).muted);
}

TEST(CommandLine, RefusesWithOneLineNamingTheFault)
{
    // Each row has at least one argument, which the messages rely on when they call front(). The
    // last row shows that a bad argument refuses the whole line even after a valid --help.
    const struct
    {
        std::vector<const char *> args;
        const char *named;
    } cases[] = {
        {{"--bogus"}, "\"--bogus\""},
        {{"-h"}, "\"-h\""},
        {{"level5"}, "\"level5\""},
        {{"--scale"}, "--scale needs"},
        {{"--scale", "0"}, "\"0\""},
        {{"--scale", "5"}, "\"5\""},
        {{"--scale=22"}, "\"22\""},
        {{"--scale", "x"}, "\"x\""},
        {{"--scale="}, "\"\""},
        {{"--help", "--oops"}, "\"--oops\""},
    };
    for (const auto &c : cases) {
        const command_line line = read(c.args);
        EXPECT_EQ(line.what, request::refused) << c.args.front();
        EXPECT_NE(line.complaint.find(c.named), std::string::npos) << line.complaint;
        EXPECT_EQ(line.complaint.find('\n'), std::string::npos) << line.complaint;
    }
}

TEST(CommandLine, HelpWinsOverVersion)
{
    EXPECT_EQ(read({"--version"}).what, request::version);
    EXPECT_EQ(read({"--version", "--help"}).what, request::help);
    EXPECT_EQ(read({"--help", "--version"}).what, request::help);
}

struct finished_run
{
    int status = -1;
    std::string out, err;
};

std::string read_all(int fd)
{
    std::string text;
    std::array<char, 4096> buffer;
    // Zero means the end of the stream and a negative value an error; both end the loop. The end
    // comes only once every copy of the pipe's writing end is closed.
    for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;)
        text.append(buffer.data(), static_cast<std::size_t>(n));
    return text;
}

// The game itself, with no display to open a window on: an answer that
// tried to open one would fail instead.
finished_run run_game(const std::vector<std::string> &args)
{
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        unsetenv("DISPLAY");
        std::vector<char *> argv{const_cast<char *>(KESMORA_BINARY)};
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        // The alarm outlives execv, so a program that hangs is killed after ten seconds. That
        // closes its pipe ends, lets the reads finish and gives status -1.
        alarm(10);
        execv(KESMORA_BINARY, argv.data());
        // Reached only if execv fails. _exit leaves without running the test program's exit
        // handlers or flushing its copied buffers.
        _exit(127);
    }
    // While the parent held these writing ends open, read_all would never see the end of the
    // stream.
    close(out[1]);
    close(err[1]);
    finished_run run;
    run.out = read_all(out[0]);
    run.err = read_all(err[0]);
    close(out[0]);
    close(err[0]);
    int status;
    waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(CommandLine, EveryAnswerLeavesWithoutAWindow)
{
    const finished_run help = run_game({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    for (const char *part : {"Usage: kesmora", "--mute", "--scale N", "--fullscreen", "--windowed", "--version",
                             "Esc", "F11", "progress  /", "/data.txt", "settings  /"})
        EXPECT_NE(help.out.find(part), std::string::npos) << part << " is not in:\n" << help.out;

    const finished_run version = run_game({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "kesmora 1.0\n");
    EXPECT_EQ(version.err, "");

    for (const std::vector<std::string> &refused : {std::vector<std::string>{"--fulscreen"}, {"--scale", "9"}}) {
        const finished_run run = run_game(refused);
        EXPECT_EQ(run.status, 2) << refused.front();
        EXPECT_EQ(run.out, "");
        // rfind from position 0 can match only at the very start, so this demands the prefix and
        // not just its presence.
        EXPECT_EQ(run.err.rfind("kesmora: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find("\nUsage: kesmora"), std::string::npos) << run.err;
    }
}

}  // namespace
