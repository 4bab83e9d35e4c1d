// SPDX-License-Identifier: MIT
#include "platform/library_x11.h"

#include <allegro.h>

#include <algorithm>
#include <mutex>

#include "platform/points_regions_colours.h"

#include <xalleg.h>

void name_library_window(const char *name, const char *group)
{
    xwin_set_window_name(name, group);
}

// The library's X state, through its installed headers, read as the 4.4
// release lays it out; any other release keeps the library's own ways.
#if ALLEGRO_VERSION == 4 && ALLEGRO_SUB_VERSION == 4

namespace
{
// Where the picture lies in the library's window, for the pointer's mapping.
int pointer_scale = 1, pointer_x = 0, pointer_y = 0;
// Run after each read of the connection; null for nothing.
void (*input_round)() = nullptr;
// The library's own pointer handler, kept while the mapping stands in for it.
void (*library_mouse_interrupt)(int, int, int, int, int) = nullptr;
void (*library_redrawer)(int, int, int, int) = nullptr;
// Held while input is read without the X lock; restoring waits for it.
std::mutex reading;
// The game's redraw of uncovered parts; null for the library's own.
void (*window_redraw)(int, int, int, int) = nullptr;

bool x_driver_up()
{
    return gfx_driver && gfx_driver->id == GFX_XWINDOWS && _xwin.display && _xwin.window != None;
}

// The library moves its pointer by the distance from where it last put it
// (a picture position) to the event's place in the window. The event's place
// is mapped back into the picture, so the library lands on that picture pixel.
// A button or a wheel comes with no distance and no place: the pointer stays.
void map_pointer_motion(int dx, int dy, int dz, int dw, int buttons)
{
    const x_lock hold;  // the input thread reads without it
    if (dx == 0 && dy == 0) {
        library_mouse_interrupt(0, 0, dz, dw, buttons);
        return;
    }
    const int s = pointer_scale;
    const int wx = _mouse_x + dx, wy = _mouse_y + dy;
    const int px = std::clamp((wx - pointer_x) / s, 0, screen_width - 1);
    const int py = std::clamp((wy - pointer_y) / s, 0, screen_height - 1);
    library_mouse_interrupt(px - _mouse_x, py - _mouse_y, dz, dw, buttons);
}

// The library's input thread looks at the X connection every 10 ms and each
// time makes a round trip to the server, whether or not anything came: about
// half of that thread's cost. Reading what has come needs no round trip, and
// the drawing goes out with the same flush; the library's own handling then
// runs only when there are events to handle.
//
// It also holds the X lock for that whole read, and first waits for a round
// trip to the server. On a remote display the lock is held for that trip,
// and every frame drawn meanwhile waits behind it: with 15 ms each way a
// shift took a quarter longer. So, once the handlers that reach the window
// or the pointer take the lock themselves (the pointer's mapping and the
// redraw), the lock is let go while input is read; the rest of the library's
// handling only notes keys and buttons.
void read_pending_input()
{
    if (XPending(_xwin.display) > 0)
        _xwin_private_handle_input();
    if (input_round)
        input_round();
}

void read_input()
{
    std::unique_lock<std::mutex> hold(reading, std::try_to_lock);
    if (!hold.owns_lock() || !library_mouse_interrupt || !window_redraw) {  // restoring, or the library's own handlers
        read_pending_input();
        return;
    }
    XUNLOCK();
    read_pending_input();
    XLOCK();
}

void redraw_uncovered(int x, int y, int w, int h)
{
    const x_lock hold;  // also reached from the input thread, reading without it
    window_redraw(x, y, w, h);
}
}  // namespace

bool library_x_state(library_x_window &out)
{
    if (!x_driver_up())
        return false;
    out.display = _xwin.display;
    out.window = _xwin.window;
    out.frame = _xwin.wm_window;
    out.visual = _xwin.visual;
    out.screen = _xwin.screen;
    out.depth = _xwin.ximage ? _xwin.ximage->depth : DefaultDepth(_xwin.display, _xwin.screen);
    return true;
}

XImage *library_window_image()
{
    return x_driver_up() ? _xwin.ximage : nullptr;
}

void lock_library_x()
{
    XLOCK();
}

void unlock_library_x()
{
    XUNLOCK();
}

void read_library_input_lightly(void (*each_round)())
{
    if (!x_driver_up())
        return;
    const x_lock hold;
    input_round = each_round;
    _xwin_input_handler = read_input;
}

void map_library_pointer(int scale, int x, int y)
{
    const x_lock hold;
    pointer_scale = scale;
    pointer_x = x;
    pointer_y = y;
    if (!library_mouse_interrupt) {
        library_mouse_interrupt = _xwin_mouse_interrupt;
        _xwin_mouse_interrupt = map_pointer_motion;
    }
}

void redraw_library_window_with(void (*redraw)(int x, int y, int w, int h))
{
    const x_lock hold;
    window_redraw = redraw;
    if (!library_redrawer) {
        library_redrawer = _xwin_window_redrawer;
        _xwin_window_redrawer = redraw_uncovered;
    }
}

void release_library_left_button()
{
    const x_lock hold;
    _mouse_b &= ~1;
    mouse_b = mouse_b & ~1;
    if (mouse_callback)
        mouse_callback(MOUSE_FLAG_LEFT_UP);
}

void restore_library_input()
{
    if (!x_driver_up())
        return;
    // Taken before the X lock, which the input thread takes again inside it.
    const std::lock_guard<std::mutex> no_reading(reading);
    const x_lock hold;
    _xwin_input_handler = nullptr;
    input_round = nullptr;
    if (library_mouse_interrupt)
        _xwin_mouse_interrupt = library_mouse_interrupt;
    if (library_redrawer)
        _xwin_window_redrawer = library_redrawer;
    library_mouse_interrupt = nullptr;
    library_redrawer = nullptr;
    window_redraw = nullptr;
}

#else

bool library_x_state(library_x_window &)
{
    return false;
}

XImage *library_window_image()
{
    return nullptr;
}

void lock_library_x()
{
}

void unlock_library_x()
{
}

void read_library_input_lightly(void (*)())
{
}

void map_library_pointer(int, int, int)
{
}

void redraw_library_window_with(void (*)(int, int, int, int))
{
}

void release_library_left_button()
{
}

void restore_library_input()
{
}

#endif
