// SPDX-License-Identifier: MIT
// The moves as the game makes them, and the shifts the solver adds them up to.
#include <gtest/gtest.h>

#include <numeric>
#include <random>

#include "line_shift.h"
#include "solver.h"

namespace {

// Every tile carries the index of its home cell, so after any moves the value in a cell tells
// where its tile came from.
solver::board labelled()
{
    solver::board b;
    std::iota(b.begin(), b.end(), 0);
    return b;
}

struct move_case
{
    move m;
    int i, j;           // a cell of the moved line
    int from_i, from_j; // where its new tile was
};

// At both ends of the line, where the tile wraps round, and inside it.
const move_case move_cases[] = {
    {{line_move::row_left, 2}, 0, 2, 1, 2},      {{line_move::row_left, 2}, 8, 2, 0, 2},
    {{line_move::row_right, 0}, 0, 0, 8, 0},     {{line_move::row_right, 0}, 5, 0, 4, 0},
    {{line_move::column_up, 3}, 3, 0, 3, 1},     {{line_move::column_up, 3}, 3, 4, 3, 0},
    {{line_move::column_down, 8}, 8, 0, 8, 4},   {{line_move::column_down, 8}, 8, 3, 8, 2},
};

TEST(moves, a_move_slides_its_line_one_cell_round)
{
    for (const move_case &c : move_cases) {
        const solver::board after = apply_move(labelled(), c.m);
        // In the first case row 2 goes left, so cell (0, 2), index 18, must now hold 19, the label
        // of cell (1, 2).
        EXPECT_EQ(after[cell_index(c.i, c.j)], cell_index(c.from_i, c.from_j))
            << "move " << static_cast<int>(c.m.dir) << " of line " << c.m.line << ", cell (" << c.i
            << ", " << c.j << ")";
    }
}

// Cells are numbered row by row, nine to a row: cell 22 lies in row 22 / 9 = 2 and column 22 % 9 =
// 4.
bool in_line(const move &m, int cell)
{
    return is_row(m.dir) ? cell / board_columns == m.line : cell % board_columns == m.line;
}

TEST(moves, a_move_changes_every_cell_of_its_line_and_no_other)
{
    for (const line_move d : {line_move::row_left, line_move::row_right, line_move::column_up,
                              line_move::column_down}) {
        const int lines = is_row(d) ? board_rows : board_columns;
        for (int line = 0; line < lines; ++line) {
            const solver::board after = apply_move(labelled(), {d, line});
            // Comparing the two truths checks both directions at once: a cell left alone inside
            // the line fails just as a cell changed outside it does. This works because no two
            // labels are equal.
            for (int cell = 0; cell < cell_count; ++cell)
                EXPECT_EQ(after[cell] != cell, in_line({d, line}, cell))
                    << "move " << static_cast<int>(d) << " of line " << line << ", cell " << cell;
        }
    }
}

TEST(moves, a_line_moved_its_length_comes_back)
{
    // A row holds board_columns cells and a column board_rows, so nine row moves or five column
    // moves make one full turn.
    const std::vector<move> nine_left(board_columns, {line_move::row_left, 4});
    const std::vector<move> five_down(board_rows, {line_move::column_down, 6});
    EXPECT_EQ(apply_moves(labelled(), nine_left), labelled());
    EXPECT_EQ(apply_moves(labelled(), five_down), labelled());
    // Two moves out of nine must still show, otherwise an apply_moves that did nothing would pass
    // the checks above.
    EXPECT_NE(apply_moves(labelled(), {{line_move::row_left, 4}, {line_move::row_left, 4}}),
              labelled());
}

// The drags expected for one shift: `count` moves, all in the direction `way`.
struct drags_case
{
    shift s;
    line_move way;
    std::size_t count;
};

// Amounts wrap to the line's length and then go the shorter way. In a row, 5 is more than half of
// 9 and becomes 5 - 9 = -4, four drags left; -13 wraps to 5 first and ends the same. In a column,
// 3 becomes 3 - 5 = -2, two drags up.
const drags_case drags_cases[] = {
    {{axis::row, 1, 5}, line_move::row_left, 4},
    {{axis::row, 1, 4}, line_move::row_right, 4},
    {{axis::row, 1, -13}, line_move::row_left, 4},
    {{axis::column, 2, 3}, line_move::column_up, 2},
    {{axis::column, 2, -3}, line_move::column_down, 2},
    {{axis::column, 2, 1}, line_move::column_down, 1},
};

TEST(moves, a_shift_is_dragged_the_shorter_way_round)
{
    for (const drags_case &c : drags_cases) {
        const auto moves = solver::drags_of({c.s});
        ASSERT_EQ(moves.size(), c.count) << "shift by " << c.s.amount;
        for (const move &m : moves) {
            EXPECT_EQ(m.dir, c.way) << "shift by " << c.s.amount;
            EXPECT_EQ(m.line, c.s.line);
        }
    }
}

// The generator is taken by reference so that each trial carries on from the last instead of
// repeating it.
std::vector<shift> random_shifts(std::mt19937 &random, int count)
{
    std::vector<shift> shifts;
    for (int n = 0; n < count; ++n) {
        // Few lines, so that shifts meet and cancel often.
        const bool row = random() % 2 == 0;
        // Amounts run from -5 to 5, which takes in zero, row shifts longer than half way and full
        // turns of a column. The cast comes before the subtraction because the generator's values
        // are unsigned and could not go below zero.
        shifts.push_back({row ? axis::row : axis::column, static_cast<int>(random() % 2),
                          static_cast<int>(random() % 11) - 5});
    }
    return shifts;
}

solver::board shifted_all(solver::board b, const std::vector<shift> &shifts)
{
    for (const shift &s : shifts)
        b = shifted(b, s);
    return b;
}

TEST(moves, simplified_shifts_do_the_same_in_fewer_drags)
{
    // A fixed seed gives the same trials on every run, so a failing trial number can be
    // reproduced.
    std::mt19937 random(7);
    for (int trial = 0; trial < 500; ++trial) {
        // Lengths go round from 1 to 12 shifts, so single shifts are tried as well as long mixed
        // runs.
        const auto shifts = random_shifts(random, 1 + trial % 12);
        const auto simple = solver::simplified(shifts);
        ASSERT_EQ(shifted_all(labelled(), simple), shifted_all(labelled(), shifts)) << "trial " << trial;
        EXPECT_LE(solver::total_drags(simple), solver::total_drags(shifts));
        for (std::size_t k = 0; k < simple.size(); ++k) {
            EXPECT_NE(simple[k].amount, 0) << "trial " << trial;
            // shortest() must leave the amount as it is: a row shift still stored as 5 fails here,
            // since it should have become -4.
            EXPECT_EQ(simple[k].amount, solver::shortest(simple[k].along, simple[k].amount));
            // Shifts of one axis commute: a line shows up once in such a run.
            for (std::size_t n = k + 1; n < simple.size() && simple[n].along == simple[k].along; ++n)
                EXPECT_NE(simple[n].line, simple[k].line) << "trial " << trial;
        }
    }
}

} // namespace
