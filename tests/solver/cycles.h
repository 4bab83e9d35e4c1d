// SPDX-License-Identifier: MIT
// Three-cycles of cells: the tile at a goes to b, b's to c and c's to a,
// every other cell unchanged. Each is a commutator (row, column, row back,
// column back), moved into place by setup shifts that are undone after it.
#pragma once

#include <vector>

#include "line_shift.h"

namespace solver {

// The cell `cell` seen from `origin`, as a cell index of the offset.
int offset(int cell, int origin);

// The cheapest cycle known for three distinct cells, moved so that the first
// stands at the origin: translated by the first cell's column and row, its
// shifts make the cycle.
struct cycle_plan
{
    std::vector<shift> shifts;
    int drags;
};

const cycle_plan &plan_of(int a, int b, int c);

std::vector<shift> cycle_shifts(int a, int b, int c);

} // namespace solver
