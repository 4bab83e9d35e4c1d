// SPDX-License-Identifier: MIT
// The picture shown at a whole-number scale in an X window of the game's
// own, laid over the graphics library's window. Every change the library
// makes to its screen is copied there, each picture pixel an s x s block;
// pointer positions come back divided by the scale. Built only for the
// library version whose X state it reads; elsewhere nothing opens and the
// library's own window shows the picture.
#pragma once

#include <allegro.h>

#include "platform/points_regions_colours.h"

// Opens the scaled window over the library's window at `scale`; false when
// this library, display or driver cannot have one.
bool open_scaled_window(int scale);
bool scaled_window_open();
// Gives the library back its own window before its screen goes (at the exit,
// or for a start-up failure's message), so nothing is sent from an image it
// has freed.
void close_scaled_window();

// Shows the picture fullscreen (a window of the monitor's size, the picture
// centred at the largest whole scale, black around) or back in its window.
// The caller holds the library's X lock.
void set_fullscreen(bool on);
bool is_fullscreen();

// Draws the pointer with `sprite` at the window's scale from now on (the
// library's own X cursor is drawn at 1 x).
void scale_pointer(BITMAP *sprite);

// Changes whenever the picture moves or changes scale in the window.
unsigned window_layout();

// Pixels of this picture region were painted straight into the window, past
// the scaled image: the next change the library makes over them sends them
// again from the image, changed or not.
void window_painted(const region &r);

// Sends what has been drawn to the X server without waiting for an answer.
void flush_scaled_window();

// Where the picture lies in the scaled window.
struct picture_place
{
    unsigned long window = 0;  // the X window, or 0 when none is open
    int scale = 1;
    int x = 0, y = 0;  // the picture's top-left corner in the window
};
picture_place scaled_picture_place();

// The largest whole-number scale at which an 800 x 600 picture and a window
// frame fit a screen of this size; at least 1.
int largest_scale_fitting(int screen_w, int screen_h);
