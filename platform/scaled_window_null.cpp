// SPDX-License-Identifier: MIT
// No display: the picture stays in the game's bitmaps.
#include "platform/scaled_window.h"

#include <algorithm>

// Room left on the screen for the window manager's frame and a panel.
constexpr int frame_room = 80;
constexpr int picture_w = 800, picture_h = 600;

int largest_scale_fitting(int screen_w, int screen_h)
{
    return std::max(1, std::min((screen_w - frame_room) / picture_w, (screen_h - frame_room) / picture_h));
}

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
    return 0;
}

void window_painted(const region &)
{
}

void flush_scaled_window()
{
}

picture_place scaled_picture_place()
{
    return {};
}
