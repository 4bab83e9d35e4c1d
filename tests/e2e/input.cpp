// SPDX-License-Identifier: MIT
#include "input.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

namespace
{
// Sends pointer, button, key and window input by running xdotool as a child process and waiting
// for it to end. Points of the window are first turned into screen coordinates. A press and a
// release sent by separate calls have a process start between them, while the quick clicks put
// both into one command line. Success means that xdotool exited with 0 in time, except for pointer
// moves, which are judged by where the pointer ends up.
constexpr auto xdotool_limit = std::chrono::seconds(5);
constexpr auto key_hold = std::chrono::milliseconds(250);
constexpr auto key_tap = std::chrono::milliseconds(60);
constexpr int move_attempts = 3;

bool wait_child(pid_t pid)
{
    const auto deadline = std::chrono::steady_clock::now() + xdotool_limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            // The killed child is still waited for, this time blocking, so that it does not stay
            // behind as a zombie.
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs xdotool on the display; false when it failed or hung.
bool run_xdotool(const x_display &x, const std::vector<std::string> &args)
{
    const std::string display = display_name(x);
    // The pointers borrow from `args` and `display`, which must outlive the exec; the null marks
    // the end for execvp.
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>("xdotool"));
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        // The test process is single-threaded, so setenv after fork is safe.
        setenv("DISPLAY", display.c_str(), 1);
        execvp("xdotool", argv.data());
        // Reached only when exec failed. _exit skips the exit handlers and stdio buffers copied
        // from the test process, and 127 makes wait_child report failure.
        _exit(127);
    }
    return wait_child(pid);
}

point screen_point(const x_window &w, point at)
{
    const point in_window = window_point(w, at);
    return {w.x + in_window.x, w.y + in_window.y};
}
}  // namespace

bool move_pointer(const x_display &x, const x_window &w, point at)
{
    const point target = screen_point(w, at);
    // The first move on a fresh server has been seen to land elsewhere.
    for (int attempt = 0; attempt < move_attempts; ++attempt) {
        run_xdotool(x, {"mousemove", std::to_string(target.x), std::to_string(target.y)});
        // The pointer's real position decides, so xdotool's own result is not looked at.
        const point now = pointer_position(x);
        if (now.x == target.x && now.y == target.y)
            return true;
    }
    return false;
}

bool press_left_button(const x_display &x)
{
    return run_xdotool(x, {"mousedown", "1"});
}

bool release_left_button(const x_display &x)
{
    return run_xdotool(x, {"mouseup", "1"});
}

bool click_quickly(const x_display &x)
{
    return run_xdotool(x, {"mousedown", "1", "mouseup", "1"});
}

bool click_quickly_and_move_on(const x_display &x, const x_window &w, point then_to)
{
    const point target = screen_point(w, then_to);
    return run_xdotool(x, {"mousedown", "1", "mouseup", "1", "mousemove", std::to_string(target.x),
                           std::to_string(target.y)});
}

bool press_key(const x_display &x, const std::string &key)
{
    return run_xdotool(x, {"keydown", key});
}

bool release_key(const x_display &x, const std::string &key)
{
    return run_xdotool(x, {"keyup", key});
}

bool hold_key(const x_display &x, const std::string &key)
{
    const bool down = press_key(x, key);
    std::this_thread::sleep_for(key_hold);
    // The release comes first in the expression, so it is sent even when the press failed and no
    // key stays down.
    return release_key(x, key) && down;
}

bool tap_key(const x_display &x, const std::string &key)
{
    const bool down = press_key(x, key);
    std::this_thread::sleep_for(key_tap);
    return release_key(x, key) && down;
}

bool unmap_window(const x_display &x, const x_window &w)
{
    return run_xdotool(x, {"windowunmap", std::to_string(w.id)});
}

bool map_window(const x_display &x, const x_window &w)
{
    return run_xdotool(x, {"windowmap", std::to_string(w.id)});
}
