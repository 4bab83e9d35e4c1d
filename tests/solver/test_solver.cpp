#include <gtest/gtest.h>

#include "deals.h"

TEST(solver, solves_a_deal)
{
    const solver::board goal = solver::goal_of_level(25), from = solver::deal_of_level(25, 1);
    const auto moves = solver::solve(from, goal);
    ASSERT_TRUE(moves);
    EXPECT_EQ(solver::apply_moves(from, *moves), goal);
}
