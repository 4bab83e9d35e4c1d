// SPDX-License-Identifier: MIT
// The graphics library's X connection, its window and its input thread, as
// far as the game reaches into them. Only library_x11.cpp reads the library's
// private X state; every other X11 file asks here. On a library release other
// than the one it was written against nothing is reached: the connection
// reads as absent and the game falls back to the library's own window.
#pragma once

#include <X11/Xlib.h>

// The library's X connection and windows while its X driver shows the screen.
struct library_x_window
{
    Display *display = nullptr;
    Window window = None;  // the window the library draws in and reads input from
    Window frame = None;   // the one the window manager sees around it
    Visual *visual = nullptr;
    int screen = 0;
    int depth = 0;  // of the display's pixels
};
// False without the X driver, or on another library release.
bool library_x_state(library_x_window &out);

// The image the library keeps of its window, in the display's pixels; null
// where there is none to be had. Its screen no longer draws into it once
// the game draws into its own, so the game may show its picture from it.
XImage *library_window_image();

// Names the window the library opens next (its class, for the desktop).
void name_library_window(const char *name, const char *group);

// The library's X lock, held for a scope. The library's input thread talks
// to the same connection; the lock counts its holder's nesting, so code the
// library calls with it held may take it again.
void lock_library_x();
void unlock_library_x();
struct x_lock
{
    x_lock() { lock_library_x(); }
    ~x_lock() { unlock_library_x(); }
    x_lock(const x_lock &) = delete;
    x_lock &operator=(const x_lock &) = delete;
};

// The library's input thread reads the connection every 10 ms. From now on it
// reads only when events are waiting, without the X lock (taken by what it
// calls that needs it), and calls `each_round` after every read.
void read_library_input_lightly(void (*each_round)());

// Pointer positions in the library's window come as positions in a picture
// shown at `scale` with its top-left corner at (x, y): the library lands on
// that picture pixel. Scale 1 at (0, 0) is the library's own mapping.
void map_library_pointer(int scale, int x, int y);

// The window's parts uncovered on the display are shown again by `redraw`
// (window coordinates) instead of the library's own image.
void redraw_library_window_with(void (*redraw)(int x, int y, int w, int h));

// Tells the library that the left button is up, as it would on seeing the
// release itself, so a screen waiting on input wakes.
void release_library_left_button();

// Gives the library back its own input reading, pointer and redrawing,
// waiting for a read in progress to end.
void restore_library_input();
