// SPDX-License-Identifier: MIT
// The solver of the test suite: the moves that turn a board into its goal.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "support/line_move.h"

namespace solver {

// Tile colours, any ints, cell (i, j) at cell_index(i, j); the moves are
// those of support/line_move.h.
using board = std::array<int, cell_count>;

// Moves that turn `from` into `goal`, or nothing when the two do not hold the
// same colours the same number of times.
std::optional<std::vector<move>> solve(const board &from, const board &goal);

} // namespace solver
