// SPDX-License-Identifier: MIT
// The tiles' colours as the dealt board shows them: each colour's whole
// tile, learnt once, to tell a cell that stands whole from one caught
// part-way or drawn over; and the colours as the solver's numbers.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "session.h"
#include "solver.h"

// Each colour's tile as the dealt board shows it: 80 x 80 pixels.
using tile_looks = std::vector<std::pair<rgb, std::vector<rgb>>>;

// Every cell of one colour must look alike, or there is nothing to learn.
testing::AssertionResult learn_tile_looks(const image &dealt, tile_looks &looks);

// Cells whose 80 x 80 pixels are not the whole tile of their sample colour.
std::vector<int> broken_cells(const image &picture, const tile_looks &looks);

// Every cell of the move's line is a whole tile (`picture` may hold just the line).
bool line_whole(const image &picture, const tile_looks &looks, move m);

// The two boards hold each colour equally often.
bool same_colour_counts(const board_colours &a, const board_colours &b);

// The colours as the solver's numbers, in the order the goal shows them;
// the board must hold the goal's colours (same_colour_counts).
void number_colours(const board_colours &board, const board_colours &goal, solver::board &from,
                    solver::board &to);
