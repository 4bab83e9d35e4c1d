// SPDX-License-Identifier: MIT
#include "platform/button_check.h"

#include <allegro.h>

#include <atomic>
#include <cstdlib>

#include <X11/Xlib.h>

#include "platform/library_x11.h"

namespace
{
// Set by the library's thread on a switch back in, taken by the game's.
std::atomic<bool> focus_returned;
// Set by the game's thread, taken by the library's input thread, which asks.
std::atomic<bool> button_asked;
// The game's thread: whether the pointer was over the window at the last look.
bool pointer_was_in = true;

void on_switch_in()
{
    focus_returned = true;
}

bool asking_allowed()
{
    static const bool forced_off = std::getenv("KESMORA_LIBRARY_BUTTONS") != nullptr;
    library_x_window x;
    return !forced_off && library_x_state(x);
}

bool left_button_up_on_server()
{
    library_x_window x;
    if (!library_x_state(x))
        return false;
    Window root, child;
    int root_x, root_y, at_x, at_y;
    unsigned int buttons = 0;
    const Bool same_screen = XQueryPointer(x.display, x.window, &root, &child, &root_x, &root_y, &at_x, &at_y, &buttons);
    return same_screen && (buttons & Button1Mask) == 0;
}
}  // namespace

void watch_window_return()
{
    set_display_switch_callback(SWITCH_IN, on_switch_in);
}

bool window_came_back()
{
    const bool pointer_in = mouse_on_screen() != 0;
    const bool entered = pointer_in && !pointer_was_in;
    pointer_was_in = pointer_in;
    return focus_returned.exchange(false) || entered;
}

void ask_left_button_state()
{
    if (asking_allowed() && (mouse_b & 1) != 0)
        button_asked = true;
}

void answer_left_button_state()
{
    if (button_asked.exchange(false) && (mouse_b & 1) != 0 && left_button_up_on_server())
        release_library_left_button();
}
