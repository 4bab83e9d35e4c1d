// SPDX-License-Identifier: MIT
#include "platform/button_check.h"

#include <allegro.h>

#include <atomic>
#include <cstdlib>

#include "platform/x_lock.h"

// The library's X state and its button state are read through its installed
// headers, as laid out in the 4.4 releases this was written against.
#if ALLEGRO_VERSION == 4 && ALLEGRO_SUB_VERSION == 4
#define KESMORA_ASK_X_SERVER 1
#include <xalleg.h>
#else
#define KESMORA_ASK_X_SERVER 0
#endif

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
    return KESMORA_ASK_X_SERVER && !forced_off;
}

#if KESMORA_ASK_X_SERVER
bool left_button_up_on_server()
{
    if (!gfx_driver || gfx_driver->id != GFX_XWINDOWS || !_xwin.display || _xwin.window == None)
        return false;
    Window root, child;
    int root_x, root_y, x, y;
    unsigned int buttons = 0;
    const Bool same_screen =
        XQueryPointer(_xwin.display, _xwin.window, &root, &child, &root_x, &root_y, &x, &y, &buttons);
    return same_screen && (buttons & Button1Mask) == 0;
}

void release_left_button()
{
    const x_lock hold;
    _mouse_b &= ~1;
    mouse_b = mouse_b & ~1;
    // As the library tells a release it saw, so a screen waiting on input wakes.
    if (mouse_callback)
        mouse_callback(MOUSE_FLAG_LEFT_UP);
}
#else
bool left_button_up_on_server() { return false; }
void release_left_button() {}
#endif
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
        release_left_button();
}
