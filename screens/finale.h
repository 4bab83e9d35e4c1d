// SPDX-License-Identifier: MIT
// The end of the game.
#pragma once

#include "board/layout.h"
#include "resources/data_files.h"

// The figure crosses the band y 370..479 from x 760 to x -76, one pixel per
// 20 sub-counts; a sub-count needs more than 5 ticks.
constexpr int crossing_band_y = 370;
constexpr int crossing_band_height = 110;
constexpr int crossing_start_x = 760;
constexpr int crossing_last_position = 836;
constexpr int sub_counts_per_pixel = 20;
constexpr int ticks_per_sub_count = 6;
// The foreground strip: the top of the finale picture, 2 pixels right.
constexpr point foreground_strip_at{2, crossing_band_y};
// The caption and the Esc hint come up on the way, above the band.
constexpr int caption_position = 80;
constexpr point finale_caption_at{340, 200};
constexpr int hint_position = 140;
constexpr point esc_hint_at{340, 235};
constexpr rgb esc_hint_colour{166, 144, 44};

// The crossing's picture with the figure at position p: the caption or
// the hint when p is theirs, then the band redrawn onto the screen.
void draw_crossing(int p);

void play_finale();
