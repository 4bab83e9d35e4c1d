// SPDX-License-Identifier: MIT
// No display: the picture stays in the game's bitmaps.
#include "platform/scaled_window.h"

// Every request for a scaled window is refused whatever the scale, and the other calls keep no
// state: they do nothing or return fixed or unconverted values.
bool open_scaled_window(int)
{
    return false;
}

bool scaled_window_open()
{
    return false;
}

void close_scaled_window()
{
}

void show_screen_area(const region &)
{
}

void set_fullscreen(bool)
{
}

bool is_fullscreen()
{
    return false;
}

void scale_pointer(BITMAP *)
{
}

unsigned window_layout()
{
    // Constant, since no layout is ever made.
    return 0;
}

void window_painted(const region &)
{
}

unsigned long window_pixel(int colour)
{
    return static_cast<unsigned long>(colour);
}

void flush_scaled_window()
{
}

picture_place scaled_picture_place()
{
    return {};
}

point pointer_in_picture()
{
    // No window offset or scale to take off.
    return {mouse_x, mouse_y};
}
