// The board as the tests see it: the colours at the cells' sample points,
// and what a move should do to them.
#pragma once

#include <array>

#include "board/layout.h"

using board_colours = std::array<int, cell_count>;

enum class move_kind
{
    row_left,
    row_right,
    column_up,
    column_down
};

struct move
{
    move_kind kind;
    int line;
};

// Pixel values at the board's (or the thumbnail's) sample points of back_buffer.
board_colours read_board();
board_colours read_goal();

// The colours after one move by one cell with wrap-around.
board_colours apply_move(board_colours b, move m);

// Draws the given colours (tile values 0..5) as a goal board into back_buffer
// with the game's own draw_goal, through a scratch level.
void draw_tiles_as_goal(const std::array<int, cell_count> &tiles);
