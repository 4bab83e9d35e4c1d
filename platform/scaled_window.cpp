// SPDX-License-Identifier: MIT
#include "platform/scaled_window.h"

#include <algorithm>

// Room left on the screen for the window manager's frame and a panel.
constexpr int frame_room = 80;
constexpr int picture_w = 800, picture_h = 600;

int largest_scale_fitting(int screen_w, int screen_h)
{
    return std::max(1, std::min((screen_w - frame_room) / picture_w, (screen_h - frame_room) / picture_h));
}
