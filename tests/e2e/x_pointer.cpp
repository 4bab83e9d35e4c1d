// SPDX-License-Identifier: MIT
#include "x_pointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace
{
constexpr int pointer_attempts = 3;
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
        now = pointer_position(*s.display);
        if (now.x == target.x && now.y == target.y)
            return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "the pointer did not get to (" << at.x << ", " << at.y
                                       << ") of the window; it is at (" << now.x << ", " << now.y
                                       << ") of the screen";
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
