// SPDX-License-Identifier: MIT
#include "platform/scaled_window.h"

#include <algorithm>

// Room left on the screen for the window manager's frame and a panel.
constexpr int frame_room = 80;
int largest_scale_within(int w, int h)
{
    return std::max(1, std::min(w / screen_width, h / screen_height));
}

int largest_scale_fitting(int screen_w, int screen_h)
{
    return largest_scale_within(screen_w - frame_room, screen_h - frame_room);
}
