// SPDX-License-Identifier: MIT
// A level dealt as its goal with one row turned a cell to the right, through
// the stand-in rand() of fixed_rand.c: one drag to the left solves it.
#pragma once

#include <string>

#include "game_run.h"

// A row that turning changes: not all one tile, and clear of the last cell,
// which the shuffle never moves; -1 when there is none.
int turnable_row(const int *goal);

// The rand() values (KESMORA_TEST_RAND) of a shuffle whose swaps of the
// row's first cell with each of the others turn the row a cell to the right;
// every later swap swaps cell 0 with itself.
std::string row_turned_right(int row);

// A game whose rand() returns `rand_values` (fixed_rand.c). No rand() can be
// preloaded into the Windows game: it deals as it will, and its cases read
// the deal and play it near the goal or to it (player.h).
game_setup arranged_deal(const std::string &rand_values);
