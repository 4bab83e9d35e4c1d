// SPDX-License-Identifier: MIT
// Which three-cycles bring a board closer to its goal.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "cycles.h"

namespace solver {

// Colours renumbered 0..n-1.
using tiles = std::array<std::uint8_t, cell_count>;

// The tile at a goes to b, b's to c and c's to a.
struct cycle
{
    int a, b, c;
};

tiles cycled(const tiles &t, const cycle &cyc);

int wrong_cells(const tiles &t, const tiles &goal);

// Cells listed by colour.
struct colour_cells
{
    std::array<std::array<std::uint8_t, cell_count>, cell_count> cells;
    std::array<int, cell_count> count{};
};

// The wrong cells by the colour `colour` gives them: the one they hold (t) or
// the one they need (goal).
colour_cells wrong_cells_by(const tiles &colour, const tiles &t, const tiles &goal);

// The right cells by their colour.
colour_cells right_cells_by_colour(const tiles &t, const tiles &goal);

// Cells matched after the cycle minus those matched before.
int cycle_gain(const tiles &t, const tiles &goal, const cycle &cyc);

// Calls f(cycle, gain) for the cycles that match two cells more at least. Two
// of their three tiles land right one after the other, q's tile on p and p's
// tile on r, and all three cells are wrong; or else all three tiles land
// right: then a wrong pair has traded colours and the third cell, right,
// holds one of them.
template <typename F>
void for_each_good_cycle(const tiles &t, const tiles &goal, const colour_cells &wrong_holding,
                         const colour_cells &wrong_needing, const colour_cells &right, F f)
{
    for (int p = 0; p < cell_count; ++p) {
        if (t[p] == goal[p])
            continue;
        const int into_p = goal[p], from_p = t[p];
        for (int iq = 0; iq < wrong_holding.count[into_p]; ++iq) {
            const int q = wrong_holding.cells[into_p][iq];
            for (int ir = 0; ir < wrong_needing.count[from_p]; ++ir) {
                const int r = wrong_needing.cells[from_p][ir];
                if (r != q)
                    f(cycle{q, p, r}, 2 + (t[r] == goal[q]));
            }
            if (goal[q] != from_p)
                continue;
            for (int ir = 0; ir < right.count[from_p]; ++ir)
                f(cycle{q, p, right.cells[from_p][ir]}, 2);
        }
    }
}

// Calls f(cycle, gain) for the cycles that put a right tile on a wrong cell p,
// taken from another wrong cell q, whatever they do to the third cell.
template <typename F>
void for_each_fixing_cycle(const tiles &t, const tiles &goal, const colour_cells &wrong_holding, F f)
{
    for (int p = 0; p < cell_count; ++p) {
        if (t[p] == goal[p])
            continue;
        for (int iq = 0; iq < wrong_holding.count[goal[p]]; ++iq) {
            const int q = wrong_holding.cells[goal[p]][iq];
            for (int r = 0; r < cell_count; ++r)
                if (r != p && r != q)
                    f(cycle{q, p, r}, cycle_gain(t, goal, cycle{q, p, r}));
        }
    }
}

// Shifts that finish the board with cycles alone, greedily: more drags than
// the search's, but sure to end. The boards hold the same colours the same
// number of times and, when every colour is different, differ by an even
// permutation.
std::vector<shift> finish_with_cycles(tiles t, const tiles &goal);

} // namespace solver
