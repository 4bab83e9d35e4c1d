// SPDX-License-Identifier: MIT
#include "deals.h"

#include <algorithm>
#include <cstdlib>

#include "board/level_setup.h"
#include "board/patterns.h"

namespace solver {

board goal_of_level(int level)
{
    board b;
    // Levels count from 1 and the patterns from 0, so a level of 0 would read before the table.
    std::copy_n(level_patterns[level - 1], cell_count, b.begin());
    return b;
}

board deal_of_level(int level, unsigned seed)
{
    // The shuffle works in place on the current level's pattern, so the goal is copied first and
    // written back once the deal has been taken.
    const board goal = goal_of_level(level);
    const int playing = current_level;
    current_level = level;
    srand(seed);
    shuffle_pattern();
    board dealt;
    std::copy_n(current_pattern(), cell_count, dealt.begin());
    std::copy(goal.begin(), goal.end(), current_pattern());
    current_level = playing;
    return dealt;
}

} // namespace solver
