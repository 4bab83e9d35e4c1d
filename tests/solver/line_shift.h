// SPDX-License-Identifier: MIT
// Line shifts by any number of cells (support/line_move.h): the solver's
// working unit.
#pragma once

#include <vector>

#include "solver.h"
#include "support/line_move.h"

namespace solver {

// The same shift taken the shorter way round: -4..4 for rows, -2..2 for columns.
inline int shortest(axis along, int amount)
{
    // Constant divisors keep this cheap: the search calls it in its inner loop.
    if (along == axis::row) {
        const int k = (amount % board_columns + board_columns) % board_columns;
        return k > board_columns / 2 ? k - board_columns : k;
    }
    const int k = (amount % board_rows + board_rows) % board_rows;
    return k > board_rows / 2 ? k - board_rows : k;
}

// The drags a shift costs.
inline int drags(axis along, int amount)
{
    const int k = shortest(along, amount);
    return k < 0 ? -k : k;
}

inline shift inverse(shift s)
{
    return {s.along, s.line, -s.amount};
}

// The shift moved with the whole board by (dx, dy) cells, 0 <= dx < 9, 0 <= dy < 5.
inline shift translated(shift s, int dx, int dy)
{
    if (s.along == axis::row)
        return {s.along, (s.line + dy) % board_rows, s.amount};
    return {s.along, (s.line + dx) % board_columns, s.amount};
}

// Every shift of every line, each amount taken the shorter way round.
std::vector<shift> every_shift();

// Moves along one axis commute, so shifts of a line inside a run of same-axis
// shifts add up; lines that come back to where they were drop out.
std::vector<shift> simplified(const std::vector<shift> &shifts);

int total_drags(const std::vector<shift> &shifts);

std::vector<move> drags_of(const std::vector<shift> &shifts);

} // namespace solver
