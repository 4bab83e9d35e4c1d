// SPDX-License-Identifier: MIT
// The graphics library's own X state, which its public headers do not
// declare, for the platform layer's few uses past the library's interface.
// These first fields of the structure have stood in this order in every 4.x
// release; nothing past them is read.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

struct library_x_state
{
    Display *display;
    volatile int lock_count;
    int screen;
    Window window;
    GC gc;
    Visual *visual;
    Colormap colormap;
    XImage *ximage;
};

extern "C" {
extern library_x_state _xwin;
// Run by the library's background thread, under its X lock, every 10 ms;
// the library's own handling runs when it is null.
extern void (*_xwin_input_handler)(void);
// Flushes the connection with a round trip, then reads and handles events.
void _xwin_private_handle_input(void);
}
