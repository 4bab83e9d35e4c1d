// SPDX-License-Identifier: MIT
// The level-complete screen: the banner zooming in and the board's pulse.
#pragma once

#include "board/layout.h"

// The completion banner zooms in over 60 frames: at frame n its top-left is
// (230 - n, 310 - n / 2) and its size (335 + 2 n) x (28 + n).
constexpr int banner_zoom_frames = 60;
constexpr point banner_zoom_at{230, 310};
constexpr int banner_zoom_width = 335;
constexpr int banner_zoom_height = 28;

// One pixel outside the board and its closing lines.
constexpr point board_frame_top_left{board_x - 1, board_y - 1};
constexpr point board_frame_bottom_right{closing_column_x + 1, closing_row_y + 1};
constexpr rgb board_frame_colour{122, 122, 122};

// The pulse fills the area of the board's first column at the first cell
// row's sample height with green g, and the frame's area next to it with
// green h = 350 - g.
constexpr point board_pulse_point{board_x, board_y + cell_size / 2};
constexpr point frame_pulse_point{board_x - 1, board_y + cell_size / 2};
constexpr int pulse_start_green = 100;
constexpr int pulse_green_sum = 350;
constexpr int pulse_step = 5;
constexpr int pulse_top = 250;     // above it the pulse falls
constexpr int pulse_bottom = 100;  // below it the pulse rises
constexpr int caption_green = 200;  // the caption is drawn on every pass at this g
constexpr point caption_at{290, 425};
constexpr int caption_width = 220;
constexpr int caption_height = 24;

void play_level_complete();
