// SPDX-License-Identifier: MIT
#include "support/board_model.h"

#include <algorithm>

#include "platform/graphics.h"
#include "board/level_setup.h"
#include "board/patterns.h"

// Takes the pixel at one sample point per cell, in cell_index order. The colours come from
// back_buffer, so whatever is to be read must have been drawn there first.
static board_colours read_points(point (*sample)(int, int))
{
    board_colours c{};
    for (int j = 0; j < board_rows; ++j)
        for (int i = 0; i < board_columns; ++i) {
            const point p = sample(i, j);
            c[cell_index(i, j)] = getpixel(back_buffer, p.x, p.y);
        }
    return c;
}

static point board_point(int i, int j) { return board_sample(i, j); }
static point thumb_point(int i, int j) { return thumb_sample(i, j); }

board_colours read_board() { return read_points(board_point); }
board_colours read_goal() { return read_points(thumb_point); }

void draw_tiles_as_goal(const std::array<int, cell_count> &tiles)
{
    // The level number and the first pattern are globals shared with the game, so both are saved
    // here and put back after drawing.
    const int saved_level = current_level;
    int saved[cell_count];
    current_level = 1;
    std::copy(level_patterns[0], level_patterns[0] + cell_count, saved);
    std::copy(tiles.begin(), tiles.end(), level_patterns[0]);
    // Must run before the restore below, while level 1 still holds the borrowed tiles.
    draw_goal();
    std::copy(saved, saved + cell_count, level_patterns[0]);
    current_level = saved_level;
}
