// The solver of the test suite: the moves that turn a board into its goal.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "board/layout.h"

namespace solver {

// Tile colours, any ints, cell (i, j) at cell_index(i, j).
using board = std::array<int, cell_count>;

enum class direction
{
    row_left,    // cell (i, j) takes the tile of (i + 1, j)
    row_right,   // cell (i, j) takes the tile of (i - 1, j)
    column_up,   // cell (i, j) takes the tile of (i, j + 1)
    column_down  // cell (i, j) takes the tile of (i, j - 1)
};

// One drag: a whole row or column slides one cell, wrapping around.
struct move
{
    direction dir;
    int line;
};

board apply_move(const board &b, move m);
board apply_moves(board b, const std::vector<move> &moves);

// Moves that turn `from` into `goal`, or nothing when the two do not hold the
// same colours the same number of times.
std::optional<std::vector<move>> solve(const board &from, const board &goal);

} // namespace solver
