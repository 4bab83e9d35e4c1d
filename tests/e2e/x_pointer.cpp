// SPDX-License-Identifier: MIT
#include "x_pointer.h"

#include <chrono>
#include <thread>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace
{
constexpr int pointer_attempts = 3;
// A window manager that grabs the button to focus on a click freezes the
// pointer until it lets the events through, which takes a while on a busy
// machine: a move is awaited this long before it is sent again.
constexpr auto pointer_wait = std::chrono::milliseconds(500);
constexpr auto pointer_poll = std::chrono::milliseconds(2);
}  // namespace

testing::AssertionResult pointer_to(session &s, point at)
{
    Display *d = s.display->connection;
    const point in_window = window_point(s.window, at);
    const point target{s.window.x + in_window.x, s.window.y + in_window.y};
    point now{};
    for (int attempt = 0; attempt < pointer_attempts; ++attempt) {
        XTestFakeMotionEvent(d, DefaultScreen(d), target.x, target.y, CurrentTime);
        XSync(d, False);
        const auto deadline = std::chrono::steady_clock::now() + pointer_wait;
        do {
            now = pointer_position(*s.display);
            if (now.x == target.x && now.y == target.y)
                return testing::AssertionSuccess();
            std::this_thread::sleep_for(pointer_poll);
        } while (std::chrono::steady_clock::now() < deadline);
    }
    return testing::AssertionFailure() << "the pointer did not get to (" << at.x << ", " << at.y
                                       << ") of the window, (" << target.x << ", " << target.y
                                       << ") of the screen; it is at (" << now.x << ", " << now.y << ")";
}

void left_button(session &s, bool down)
{
    Display *d = s.display->connection;
    XTestFakeButtonEvent(d, Button1, down ? True : False, CurrentTime);
    XSync(d, False);
}

void fake_key(session &s, const char *keysym_name, bool down)
{
    Display *d = s.display->connection;
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, XStringToKeysym(keysym_name)), down ? True : False, CurrentTime);
    XSync(d, False);
}
