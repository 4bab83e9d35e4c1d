// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "board/patterns.h"

namespace {

// Checks the level tables for their range of values, for how the values spread over groups of
// levels, and for a few single cells. Levels count from 1 and table rows from 0, so level 19 is
// row 18. The set drops repeats and sorts, so its size is the number of different values and its
// ends are the lowest and highest.
std::set<int> values_of(int level)
{
    const int *row = level_patterns[level - 1];
    return {row, row + cell_count};
}

TEST(LevelPatterns, LevelNineteenRepeatsLevelSixteen)
{
    EXPECT_TRUE(std::equal(level_patterns[18], level_patterns[18] + cell_count, level_patterns[15]));
}

TEST(LevelPatterns, ColoursGrowWithTheLevelGroups)
{
    for (int level = 1; level <= level_count; ++level) {
        SCOPED_TRACE(level);
        const std::set<int> v = values_of(level);
        EXPECT_GE(*v.begin(), 0);
        EXPECT_LE(*v.rbegin(), 5);
        // Value 4 is barred up to level 10 and must be present at 11; value 5 is barred up to 20
        // and must be in each level from 21 to 25.
        if (level <= 10) {
            EXPECT_LE(v.size(), 3u);
            EXPECT_LE(*v.rbegin(), 3);
        }
        if (level <= 20) {
            EXPECT_EQ(v.count(5), 0u);
        }
    }
    EXPECT_EQ(values_of(11).count(4), 1u);
    for (int level = 21; level <= 25; ++level)
        EXPECT_EQ(values_of(level).count(5), 1u) << level;
}

// A handful of cells read straight off the design, corners and centres.
TEST(LevelPatterns, SpotChecks)
{
    struct spot { int level, i, j, value; };
    const spot spots[] = {
        {1, 0, 0, 0}, {1, 1, 1, 1}, {1, 4, 2, 0}, {3, 8, 0, 2}, {7, 6, 4, 0},
        {12, 4, 2, 1}, {17, 4, 0, 4}, {22, 5, 3, 2}, {25, 0, 0, 1}, {25, 8, 4, 0},
    };
    for (const spot &s : spots)
        EXPECT_EQ(level_patterns[s.level - 1][cell_index(s.i, s.j)], s.value)
            << "level " << s.level << " cell (" << s.i << ", " << s.j << ")";
}

}  // namespace
