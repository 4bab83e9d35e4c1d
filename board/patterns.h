// SPDX-License-Identifier: MIT
// The 25 goal patterns and the level being played.
#pragma once

#include "board/layout.h"
#include "resources/levels.h"

// Row L - 1 is level L's goal; cell (i, j) is element 9j + i, a tile colour
// 0..5. shuffle_and_deal permutes the running level's row in place.
extern int level_patterns[level_count][cell_count];

// The running level's row of level_patterns.
int *current_pattern();
