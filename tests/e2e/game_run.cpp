// SPDX-License-Identifier: MIT
#include "game_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

// Runs the game as a child process in a folder of its own and reports how it ended. A start
// empties the folder, fills it with links to the data, builds the environment and command line,
// then forks; the child redirects its output to files and becomes the game. The game_run returned
// owns that process: waiting polls it and stores its status once, and destroying the run kills a
// game not yet seen to finish.
extern char **environ;

namespace
{
constexpr auto exit_poll = std::chrono::milliseconds(10);

bool listed(const std::vector<std::string> &names, const std::string &name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Real folders, with every file a link to the build's copy, so that one
// file can be left out or replaced without touching the others.
void lay_out_data(const fs::path &folder, const game_setup &setup)
{
    const fs::path data = KESMORA_DATA_DIR;
    // The iterator yields a folder before what is in it, so the real folder exists by the time its
    // links are made.
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(data)) {
        const std::string relative = fs::relative(entry.path(), data).generic_string();
        const fs::path target = folder / relative;
        if (entry.is_directory())
            fs::create_directories(target);
        else if (!listed(setup.left_out, relative))
            fs::create_symlink(entry.path(), target);
    }
    for (const auto &[relative, content] : setup.replaced) {
        // The link goes first: opening it for writing would follow it and overwrite the build's
        // own copy.
        fs::remove(folder / relative);
        std::ofstream(folder / relative, std::ios::binary) << content;
    }
    if (setup.progress)
        std::ofstream(folder / "data.txt", std::ios::binary) << *setup.progress;
    for (const auto &[relative, kind] : setup.stood_in) {
        const fs::path at = folder / relative;
        fs::remove(at);
        switch (kind) {
        case stand_in::fifo: mkfifo(at.c_str(), 0644); break;
        case stand_in::folder: fs::create_directory(at); break;
        case stand_in::dev_zero_link: fs::create_symlink("/dev/zero", at); break;
        }
    }
}

std::string name_of(const std::string &entry)
{
    return entry.substr(0, entry.find('='));
}

std::vector<std::string> child_environment(const x_display &x, const game_setup &setup,
                                           const fs::path &empty_bin)
{
    std::vector<std::string> env = {
        "DISPLAY=" + display_name(x),
        // OpenAL's null output: the music streams run in real time, silently.
        "ALSOFT_DRIVERS=null",
        // allegro_message() shows its text with xmessage when it finds one and
        // then blocks until someone dismisses it; without it the text goes to stderr.
        "PATH=" + empty_bin.string(),
        // The game speaks Polish unless a test chooses otherwise: the
        // desktop's own locale stays out of it.
        "LANGUAGE=",
        "LC_ALL=",
        "LC_MESSAGES=",
        "LANG=pl_PL.UTF-8",
    };
    // Names are settled in order of priority: the test's entries oust the defaults above, and the
    // inherited environment only fills in names still unset. With LANG=de_DE.UTF-8 in the setup,
    // the Polish default is erased and the desktop's LANG is skipped.
    for (const std::string &entry : setup.environment) {
        env.erase(std::remove_if(env.begin(), env.end(),
                                 [&](const std::string &e) { return name_of(e) == name_of(entry); }),
                  env.end());
        env.push_back(entry);
    }
    for (char **e = environ; *e; ++e)
        if (std::none_of(env.begin(), env.end(),
                         [&](const std::string &set) { return name_of(set) == name_of(*e); }))
            env.push_back(*e);
    return env;
}

// KESMORA_WRAPPER, e.g. "valgrind --tool=memcheck", runs the game under
// another program: its words come before the game's path. The first word
// is looked up in the test's PATH, since the game's own PATH is empty.
// KESMORA_GAME names another build of the game to run instead of this
// tree's, e.g. the Windows one under tests/windows/wine_game.sh.
std::vector<std::string> game_command(const game_setup &setup)
{
    std::vector<std::string> words;
    if (const char *wrapper = std::getenv("KESMORA_WRAPPER")) {
        std::istringstream in(wrapper);
        for (std::string word; in >> word;)
            words.push_back(word);
    }
    // execve searches no PATH, so a bare word needs its folder put in front here. A word found
    // nowhere stays as it is, and the child then usually ends with status 127.
    if (!words.empty() && words[0].find('/') == std::string::npos) {
        std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
        for (std::string dir; std::getline(path, dir, ':');)
            if (!dir.empty() && access((fs::path(dir) / words[0]).c_str(), X_OK) == 0) {
                words[0] = (fs::path(dir) / words[0]).string();
                break;
            }
    }
    const char *other_game = std::getenv("KESMORA_GAME");
    const fs::path game = other_game && *other_game ? other_game : KESMORA_BINARY;
    // For an installed game only the file name is taken from the build's path; the folder is the
    // installer's.
    words.push_back(setup.installed_at ? (fs::path(*setup.installed_at) / game.filename()).string() : game.string());
    return words;
}

pid_t spawn_game(const fs::path &folder, const std::vector<std::string> &env, const game_setup &setup,
                 const std::string &out, const std::string &err)
{
    // These pointers borrow the strings of env and command, so neither vector may change between
    // here and execve. Both lists are finished before the fork, which leaves the child little more
    // than system calls to make.
    std::vector<char *> envp;
    for (const std::string &entry : env)
        envp.push_back(const_cast<char *>(entry.c_str()));
    envp.push_back(nullptr);
    std::vector<std::string> command = game_command(setup);
    command.insert(command.end(), setup.arguments.begin(), setup.arguments.end());
    std::vector<char *> argv;
    for (std::string &word : command)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    // Covers a test that dies without running destructors: the kernel then kills the game. The
    // setting survives execve, and it is tied to the thread that forked, so that thread must
    // outlive the game.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Plain descriptors: the test's stdio buffers must not be flushed twice.
    const int out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The output files are opened before this chdir, so relative paths still refer to the test's
    // directory. Status 126 means the preparation failed, 127 that the program could not be
    // executed.
    if (chdir(folder.c_str()) != 0 || out_fd < 0 || err_fd < 0 || dup2(out_fd, STDOUT_FILENO) < 0 ||
        dup2(err_fd, STDERR_FILENO) < 0)
        _exit(126);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
}

void collect(game_run &run)
{
    // A child can be reaped only once, and its pid may then pass to another process, so a finished
    // run is not waited for again.
    if (run.finished)
        return;
    int status;
    rusage usage;
    // WNOHANG returns 0 while the game runs, which leaves the run untouched. wait4 is used because
    // it also delivers the child's resource usage, with the peak memory in kilobytes on Linux.
    if (wait4(run.pid, &status, WNOHANG, &usage) == run.pid) {
        run.finished = true;
        run.wait_status = status;
        run.peak_memory_kb = usage.ru_maxrss;
    }
}

game_exit exit_of(const game_run &run)
{
    game_exit e;
    e.finished = run.finished;
    if (!run.finished)
        return e;
    e.signalled = WIFSIGNALED(run.wait_status);
    // The exit code and the signal number are each meaningful for one kind of ending only; the
    // other stays 0.
    e.code = WIFEXITED(run.wait_status) ? WEXITSTATUS(run.wait_status) : 0;
    e.signal = e.signalled ? WTERMSIG(run.wait_status) : 0;
    return e;
}
}  // namespace

game_run::~game_run()
{
    // A pid of -1 must not reach kill, where it would address every process the user may signal. A
    // finished run's pid has been reaped and may belong to someone else.
    if (pid <= 0 || finished)
        return;
    kill(pid, SIGKILL);
    // Reaps the killed game, so no zombie is left and its folder is free for the next run.
    waitpid(pid, nullptr, 0);
}

namespace
{
std::unique_ptr<game_run> spawn_in(const x_display &x, const game_setup &setup, const fs::path &game_dir,
                                   const fs::path &base, std::string &why)
{
    const fs::path empty_bin = base / "bin";
    fs::create_directories(empty_bin);
    auto run = std::make_unique<game_run>();
    run->directory = game_dir.string();
    run->stdout_path = (base / "stdout.txt").string();
    run->stderr_path = (base / "stderr.txt").string();
    run->spawned_at = std::chrono::steady_clock::now();
    run->pid = spawn_game(game_dir, child_environment(x, setup, empty_bin), setup, run->stdout_path,
                          run->stderr_path);
    // The run still holds a negative pid here, so its destructor does nothing.
    if (run->pid < 0) {
        why = "fork failed";
        return nullptr;
    }
    return run;
}
}  // namespace

std::unique_ptr<game_run> start_game(const x_display &x, const game_setup &setup,
                                     const std::string &folder, std::string &why)
{
    const fs::path base = folder;
    std::error_code failed;
    // The error code keeps a failed removal from throwing; a folder that does not exist is no
    // error at all.
    fs::remove_all(base, failed);
    // An installed game gets no data laid out, so only the setup's environment and arguments take
    // effect; base holds just the output files and the empty bin folder.
    if (setup.installed_at) {
        fs::create_directories(base);
        return spawn_in(x, setup, *setup.installed_at, base, why);
    }
    const fs::path game_dir = base / "game";
    fs::create_directories(game_dir);
    lay_out_data(game_dir, setup);
    return spawn_in(x, setup, game_dir, base, why);
}

std::unique_ptr<game_run> start_game_beside(const x_display &x, const game_run &first,
                                            const std::string &folder, std::string &why)
{
    std::error_code failed;
    fs::remove_all(folder, failed);
    fs::create_directories(folder);
    // The empty setup means the second game inherits none of the first one's extra variables or
    // options. Since `folder` was emptied above, it must not contain the first game's directory.
    return spawn_in(x, {}, first.directory, folder, why);
}

bool windows_game()
{
    const char *other_game = std::getenv("KESMORA_GAME");
    const std::string name = other_game ? other_game : "";
    // The length test keeps the subtraction from wrapping round on short names, and a bare ".exe"
    // does not count.
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".exe") == 0;
}

std::string describe(const game_exit &e)
{
    if (!e.finished)
        return "still running";
    if (e.signalled)
        return "killed by signal " + std::to_string(e.signal) + " (" + strsignal(e.signal) + ")";
    return "exit status " + std::to_string(e.code);
}

game_exit wait_for_exit(game_run &run, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // Polling before looking at the clock means even a limit of zero notices a game that has
        // already ended. When time runs out the game is left running and the result says it is
        // unfinished.
        collect(run);
        if (run.finished || std::chrono::steady_clock::now() >= deadline)
            return exit_of(run);
        std::this_thread::sleep_for(exit_poll);
    }
}

std::string read_text(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened yields an empty string, the same as an empty file.
    text << in.rdbuf();
    return text.str();
}

std::string data_path(const std::string &relative)
{
    return (fs::path(KESMORA_DATA_DIR) / relative).string();
}
