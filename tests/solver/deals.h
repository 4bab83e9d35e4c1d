// SPDX-License-Identifier: MIT
// The game's own deals, for the solver's tests and its benchmark.
#pragma once

#include "resources/levels.h"
#include "solver.h"

namespace solver {

// Level `level`'s goal (1..25).
board goal_of_level(int level);

// The game's own shuffle of `level`'s pattern right after srand(seed): the
// board it deals when no other rand() call comes first. The level's pattern
// is left as it was.
board deal_of_level(int level, unsigned seed);

} // namespace solver
