// The game's own deals, for the solver's tests and its benchmark.
#pragma once

#include "solver.h"

namespace solver {

// Level `level`'s goal (1..25).
board goal_of_level(int level);

// The board the game deals for `level` once rand() is seeded with `seed`,
// made by the game's own shuffle. The level's pattern is left as it was.
board deal_of_level(int level, unsigned seed);

} // namespace solver
