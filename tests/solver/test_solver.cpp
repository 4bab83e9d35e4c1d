// SPDX-License-Identifier: MIT
// The solver over the game's own deals of every level, and the boards that
// are hard for it: nothing to do, parity, colours seen once, no way at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>

#include "deals.h"

namespace {

constexpr int deals_per_level = 200;
// One commutator (4 to 12 drags) with setups before it and undone after it.
constexpr std::size_t one_cycle_at_most = 20;

// The moves are tidy: in a run of moves along one axis, which all commute,
// each line goes one way only and at most half way round.
testing::AssertionResult tidy(const std::vector<move> &moves)
{
    for (std::size_t start = 0; start < moves.size();) {
        std::size_t end = start;
        while (end < moves.size() && is_row(moves[end].dir) == is_row(moves[start].dir))
            ++end;
        const int length = is_row(moves[start].dir) ? board_columns : board_rows;
        const int lines = is_row(moves[start].dir) ? board_rows : board_columns;
        std::vector<int> forward(board_columns), back(board_columns);
        for (std::size_t k = start; k < end; ++k) {
            if (moves[k].line < 0 || moves[k].line >= lines)
                return testing::AssertionFailure() << "move " << k << " names line " << moves[k].line;
            const bool ahead = moves[k].dir == line_move::row_right || moves[k].dir == line_move::column_down;
            ++(ahead ? forward : back)[moves[k].line];
        }
        for (int line = 0; line < lines; ++line)
            if ((forward[line] > 0 && back[line] > 0) || forward[line] + back[line] > length / 2)
                return testing::AssertionFailure()
                       << "moves " << start << ".." << end - 1 << " take line " << line << " "
                       << forward[line] << " forward and " << back[line] << " back";
        start = end;
    }
    return testing::AssertionSuccess();
}

// Solves, checks the moves by playing them, and hands them back.
testing::AssertionResult solves(const solver::board &from, const solver::board &goal,
                                std::vector<move> &moves)
{
    const auto found = solver::solve(from, goal);
    if (!found)
        return testing::AssertionFailure() << "no solution found";
    moves = *found;
    if (apply_moves(from, moves) != goal)
        return testing::AssertionFailure() << "the " << moves.size() << " moves do not reach the goal";
    return tidy(moves);
}

// --- the game's deals --------------------------------------------------------------

class game_deals : public testing::TestWithParam<int>
{};

TEST_P(game_deals, every_deal_is_solved)
{
    const int level = GetParam();
    const solver::board goal = solver::goal_of_level(level);
    for (unsigned seed = 1; seed <= deals_per_level; ++seed) {
        const solver::board from = solver::deal_of_level(level, seed);
        // The shuffle really ran, and kept its hands off the last cell.
        ASSERT_NE(from, goal) << "seed " << seed;
        ASSERT_EQ(from[cell_count - 1], goal[cell_count - 1]) << "seed " << seed;
        std::vector<move> moves;
        ASSERT_TRUE(solves(from, goal, moves)) << "seed " << seed;
    }
    EXPECT_EQ(solver::goal_of_level(level), goal) << "dealing changed the level's pattern";
}

INSTANTIATE_TEST_SUITE_P(levels, game_deals, testing::Range(1, level_count + 1),
                         [](const testing::TestParamInfo<int> &info) {
                             return "level_" + std::to_string(info.param);
                         });

TEST(deals, one_seed_deals_one_board)
{
    EXPECT_EQ(solver::deal_of_level(25, 42), solver::deal_of_level(25, 42));
    EXPECT_NE(solver::deal_of_level(25, 42), solver::deal_of_level(25, 43));
}

// --- boards made by hand --------------------------------------------------------------

// The tile at a goes to b, b's to c and c's to a.
solver::board with_cycle(solver::board t, int a, int b, int c)
{
    const int tile = t[c];
    t[c] = t[b];
    t[b] = t[a];
    t[a] = tile;
    return t;
}

solver::board with_swap(solver::board b, int a, int c)
{
    std::swap(b[a], b[c]);
    return b;
}

solver::board all_different()
{
    solver::board b;
    std::iota(b.begin(), b.end(), 0);
    return b;
}

TEST(solver, a_solved_board_needs_no_moves)
{
    const solver::board one_colour{};
    for (const solver::board &goal : {solver::goal_of_level(1), solver::goal_of_level(25), one_colour,
                                      all_different()}) {
        const auto moves = solver::solve(goal, goal);
        ASSERT_TRUE(moves);
        EXPECT_TRUE(moves->empty()) << moves->size() << " moves";
    }
}

TEST(solver, one_commutator_away_takes_its_four_moves)
{
    const solver::board goal = solver::goal_of_level(25);
    const std::vector<move> commutator{{line_move::row_right, 2},
                                               {line_move::column_up, 5},
                                               {line_move::row_left, 2},
                                               {line_move::column_down, 5}};
    const solver::board from = apply_moves(goal, commutator);
    ASSERT_NE(from, goal);
    std::vector<move> moves;
    ASSERT_TRUE(solves(from, goal, moves));
    EXPECT_LE(moves.size(), commutator.size());
}

struct three_cells
{
    int a, b, c;
};

// Neighbours, an L, cells far apart on no shared line, the fixed last cell.
const three_cells three_cell_cycles[] = {{0, 1, 2}, {20, 29, 21}, {3, 16, 40}, {44, 0, 22}, {8, 36, 44}};

TEST(solver, three_tiles_cycled_take_one_commutator)
{
    for (const three_cells &t : three_cell_cycles) {
        // Three different colours, so that the cycle really moves tiles.
        const solver::board from = with_cycle(all_different(), t.a, t.b, t.c);
        std::vector<move> moves;
        ASSERT_TRUE(solves(from, all_different(), moves)) << t.a << ", " << t.b << ", " << t.c;
        EXPECT_LE(moves.size(), one_cycle_at_most) << t.a << ", " << t.b << ", " << t.c;
    }
}

struct two_cells
{
    int a, b;
};

// Neighbours in a row and in a column, far apart, with the last cell.
const two_cells two_cell_swaps[] = {{0, 1}, {13, 22}, {4, 40}, {44, 10}, {17, 27}};

// Two tiles of different colours trading places is an odd permutation, out of
// reach of even moves: the solver has to move two tiles of one colour too.
TEST(solver, two_tiles_swapped_are_solved_through_a_repeated_colour)
{
    for (const int level : {7, 21, 25}) {
        const solver::board goal = solver::goal_of_level(level);
        for (const two_cells &s : two_cell_swaps) {
            if (goal[s.a] == goal[s.b])
                continue;
            std::vector<move> moves;
            EXPECT_TRUE(solves(with_swap(goal, s.a, s.b), goal, moves))
                << "level " << level << ", cells " << s.a << " and " << s.b;
        }
    }
}

TEST(solver, two_colours_seen_once_each_swapped_are_solved)
{
    solver::board goal;
    for (int cell = 0; cell < cell_count; ++cell)
        goal[cell] = cell % 5;
    goal[12] = 100;
    goal[30] = 200;
    std::vector<move> moves;
    EXPECT_TRUE(solves(with_swap(goal, 12, 30), goal, moves));
}

TEST(solver, colours_may_be_any_numbers)
{
    const auto recoloured = [](solver::board b) {
        for (int &colour : b)
            colour = -1000003 * colour + 7;
        return b;
    };
    std::vector<move> moves;
    EXPECT_TRUE(solves(recoloured(solver::deal_of_level(22, 5)), recoloured(solver::goal_of_level(22)), moves));
}

TEST(solver, every_tile_different_is_solved_when_the_permutation_is_even)
{
    std::mt19937 random(11);
    solver::board from = all_different();
    std::shuffle(from.begin(), from.end(), random);
    // Make the permutation even: one more swap when it is odd.
    std::array<bool, cell_count> seen{};
    int cycles = 0;
    for (int cell = 0; cell < cell_count; ++cell)
        if (!seen[cell]) {
            ++cycles;
            for (int c = cell; !seen[c]; c = from[c])
                seen[c] = true;
        }
    if ((cell_count - cycles) % 2 != 0)
        from = with_swap(from, 0, 1);
    std::vector<move> moves;
    EXPECT_TRUE(solves(from, all_different(), moves));
    EXPECT_FALSE(solver::solve(with_swap(from, 0, 1), all_different()))
        << "an odd permutation of different tiles is out of reach";
}

TEST(solver, boards_of_other_colours_have_no_solution)
{
    const solver::board goal = solver::goal_of_level(25);
    solver::board recoloured = goal, renamed = goal, one_short = goal;
    recoloured[3] = goal[3] == 0 ? 1 : 0;
    for (int &colour : renamed)
        colour += 10;
    one_short[44] = 99;
    for (const solver::board &from : {recoloured, renamed, one_short})
        EXPECT_FALSE(solver::solve(from, goal));
}

} // namespace
