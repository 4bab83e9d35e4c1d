// SPDX-License-Identifier: MIT
// The board as the tests see it: the colours at the cells' sample points,
// for apply_move (line_move.h) to say what a move should do to them.
#pragma once

#include <array>

#include "board/layout.h"
#include "support/line_move.h"

using board_colours = std::array<int, cell_count>;

// Pixel values at the board's (or the thumbnail's) sample points of back_buffer.
board_colours read_board();
board_colours read_goal();

// Draws the given colours (tile values 0..5) as a goal board into back_buffer
// with the game's own draw_goal, through a scratch level.
void draw_tiles_as_goal(const std::array<int, cell_count> &tiles);
