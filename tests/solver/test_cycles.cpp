// SPDX-License-Identifier: MIT
// Three-cycles: every three cells of the board can trade tiles round, all
// else unchanged, and cycles alone can finish any board.
#include <gtest/gtest.h>

#include <numeric>

#include "cycle_choice.h"
#include "deals.h"

namespace {

// Each cell starts with its own index as its tile, so a tile that strays anywhere shows up in the
// comparison. The loops try all 45 * 44 * 43 = 85140 ordered triples of different cells.
TEST(cycles, every_three_cells_cycle_alone)
{
    solver::board labelled;
    std::iota(labelled.begin(), labelled.end(), 0);
    for (int a = 0; a < cell_count; ++a)
        for (int b = 0; b < cell_count; ++b)
            for (int c = 0; c < cell_count; ++c) {
                if (a == b || b == c || a == c)
                    continue;
                solver::board expected = labelled, after = labelled;
                // On the labelled board a cell number is also the tile that starts there: the tile
                // of a ends at b, b's at c and c's at a.
                expected[b] = a;
                expected[c] = b;
                expected[a] = c;
                const auto shifts = solver::cycle_shifts(a, b, c);
                for (const shift &s : shifts)
                    after = shifted(after, s);
                ASSERT_EQ(after, expected) << "cells " << a << ", " << b << ", " << c;
                // The search prices a cycle from plan_of without building its shifts, so a plan
                // whose drags differ from the real total would put boards in the wrong bucket.
                ASSERT_EQ(solver::plan_of(a, b, c).drags, solver::total_drags(shifts))
                    << "cells " << a << ", " << b << ", " << c;
            }
}

// Copies colours as they are, without the renumbering solve() does, so they must already fit the
// small tile type.
solver::tiles as_tiles(const solver::board &b)
{
    solver::tiles t;
    std::copy(b.begin(), b.end(), t.begin());
    return t;
}

solver::tiles shifted_all(solver::tiles t, const std::vector<shift> &shifts)
{
    for (const shift &s : shifts)
        t = shifted(t, s);
    return t;
}

struct finish_case
{
    const char *name;
    solver::board from, goal;
};

std::vector<finish_case> finish_cases()
{
    solver::board few{}, all_different;
    for (int cell = 0; cell < cell_count; ++cell)
        few[cell] = cell % 3;
    std::iota(all_different.begin(), all_different.end(), 0);
    // Colours 3 and 4 are seen once each, and trade places.
    solver::board unique_pair = few;
    unique_pair[5] = 3;
    unique_pair[33] = 4;
    solver::board swapped = unique_pair;
    std::swap(swapped[5], swapped[33]);
    solver::board even = all_different;
    // Both rotations are even permutations: three cells form one 3-cycle, and 25 cells turned by 3
    // form one 25-cycle, which is 24 swaps.
    std::rotate(even.begin(), even.begin() + 1, even.begin() + 3);
    std::rotate(even.begin() + 20, even.begin() + 23, even.end());
    return {{"a deal of level 1", solver::deal_of_level(1, 3), solver::goal_of_level(1)},
            {"a deal of level 25", solver::deal_of_level(25, 3), solver::goal_of_level(25)},
            {"two colours seen once, swapped", swapped, unique_pair},
            {"every tile different", even, all_different}};
}

TEST(cycles, cycles_alone_finish_any_board)
{
    for (const finish_case &c : finish_cases()) {
        // Called directly, without the beam, because search() relies on this to finish once its
        // drags run out.
        const auto shifts = solver::finish_with_cycles(as_tiles(c.from), as_tiles(c.goal));
        EXPECT_EQ(shifted_all(as_tiles(c.from), shifts), as_tiles(c.goal)) << c.name;
    }
}

} // namespace
