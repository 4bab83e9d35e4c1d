// SPDX-License-Identifier: MIT
// The game's picture on the window. The game draws into a bitmap of its own,
// the library's `screen` by name, and what it drew reaches the window only
// through show_screen_area: shown at a whole-number scale in a window of the
// game's own laid over the library's, each picture pixel an s x s block, with
// pointer positions coming back divided by the scale; or, where that window
// cannot be had, copied to the library's own window at 1 x.
#pragma once

#include <allegro.h>

#include "platform/points_regions_colours.h"

// Takes the screen over, then opens the scaled window at `scale`; false, and
// the library's window at 1 x, for scale 0 or where this library, display or
// driver cannot have one.
bool open_scaled_window(int scale);
bool scaled_window_open();
// Gives the library back its own screen and window before they go (at the
// exit, or for a start-up failure's message).
void close_scaled_window();

// What the screen holds in this region reaches the window: the pixels that
// changed since they were last shown, and those painted over in the window.
// Sent with the next flush.
void show_screen_area(const region &r);

// Shows the picture fullscreen (a window of the monitor's size, the picture
// centred at the largest whole scale, black around) or back in its window.
// Safe on the library's input thread.
void set_fullscreen(bool on);
bool is_fullscreen();

// Draws the pointer with `sprite` at the window's scale from now on (the
// library's own X cursor is drawn at 1 x).
void scale_pointer(BITMAP *sprite);

// Changes whenever the picture moves or changes scale in the window.
unsigned window_layout();

// Pixels of this picture region were painted straight into the window, past
// the scaled image: the next show of an area over them sends them again
// from the image, changed or not.
void window_painted(const region &r);
// The window's pixel value for a colour of the screen.
unsigned long window_pixel(int colour);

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

// Where the pointer is on the picture: the library's own position where it
// already maps the pointer into the picture, the window's position divided
// by the scale where it cannot.
point pointer_in_picture();

// The largest whole-number scale at which an 800 x 600 picture and a window
// frame fit a screen of this size; at least 1.
int largest_scale_fitting(int screen_w, int screen_h);
// The same for the picture alone in an area (fullscreen, without a frame).
int largest_scale_within(int w, int h);
