// SPDX-License-Identifier: MIT
#include "cycle_choice.h"

namespace solver {

namespace {

// The cycle that matches most cells per drag. When none matches more, two
// wrong cells hold each other's colours, both seen once: then one that
// passes the swap on to a colour seen more than once, where a cycle with a
// third tile of that colour can finish it.
cycle best_cycle(const tiles &t, const tiles &goal, const std::array<int, cell_count> &colour_count)
{
    const colour_cells holding = wrong_cells_by(t, t, goal);
    const colour_cells needing = wrong_cells_by(goal, t, goal);
    cycle best{0, 0, 0}, passing_on{0, 0, 0};
    double best_rate = 0.0;
    int passing_on_drags = 0;
    const auto consider = [&](const cycle &cyc, int gain) {
        const int d = plan_of(cyc.a, cyc.b, cyc.c).drags;
        // The comparison is strict, so the first cycle found wins a tie: 2 cells in 4 drags stays
        // ahead of a later 3 in 6, both 0.5 per drag.
        if (gain > 0 && static_cast<double>(gain) / d > best_rate) {
            best_rate = static_cast<double>(gain) / d;
            best = cyc;
        }
        // Only the fixing cycles below can get here with a gain of 0, since the good ones match
        // two cells or more. The tile moved to c is then the one that stays wrong, so c's goal
        // colour must occur more than once; the cheapest such cycle is kept.
        if (gain == 0 && colour_count[goal[cyc.c]] > 1 && (passing_on_drags == 0 || d < passing_on_drags)) {
            passing_on_drags = d;
            passing_on = cyc;
        }
    };
    for_each_good_cycle(t, goal, holding, needing, right_cells_by_colour(t, goal), consider);
    for_each_fixing_cycle(t, goal, holding, consider);
    return best_rate > 0.0 ? best : passing_on;
}

} // namespace

// Reads from t and writes to the copy, so no tile is overwritten before it has moved.
tiles cycled(const tiles &t, const cycle &cyc)
{
    tiles out = t;
    out[cyc.b] = t[cyc.a];
    out[cyc.c] = t[cyc.b];
    out[cyc.a] = t[cyc.c];
    return out;
}

int wrong_cells(const tiles &t, const tiles &goal)
{
    int n = 0;
    for (int cell = 0; cell < cell_count; ++cell)
        n += t[cell] != goal[cell];
    return n;
}

colour_cells wrong_cells_by(const tiles &colour, const tiles &t, const tiles &goal)
{
    // The cell lists start out unset: only the first count[colour] entries of each are meaningful,
    // in ascending cell order.
    colour_cells by;
    for (int cell = 0; cell < cell_count; ++cell)
        if (t[cell] != goal[cell])
            by.cells[colour[cell]][by.count[colour[cell]]++] = static_cast<std::uint8_t>(cell);
    return by;
}

colour_cells right_cells_by_colour(const tiles &t, const tiles &goal)
{
    colour_cells by;
    for (int cell = 0; cell < cell_count; ++cell)
        if (t[cell] == goal[cell])
            by.cells[t[cell]][by.count[t[cell]]++] = static_cast<std::uint8_t>(cell);
    return by;
}

int cycle_gain(const tiles &t, const tiles &goal, const cycle &cyc)
{
    // For a swapped pair q, p and a right cell r, all of different colours, the cycle q, p, r
    // rights p and spoils r: 1 after, 1 before, gain 0.
    const int after = (t[cyc.a] == goal[cyc.b]) + (t[cyc.b] == goal[cyc.c]) + (t[cyc.c] == goal[cyc.a]);
    const int before = (t[cyc.a] == goal[cyc.a]) + (t[cyc.b] == goal[cyc.b]) + (t[cyc.c] == goal[cyc.c]);
    return after - before;
}

std::vector<shift> finish_with_cycles(tiles t, const tiles &goal)
{
    // Counted once from the goal: both boards hold the same colours and a cycle only moves tiles,
    // so the counts hold for every round.
    std::array<int, cell_count> colour_count{};
    for (const auto colour : goal)
        ++colour_count[colour];
    std::vector<shift> shifts;
    while (wrong_cells(t, goal) > 0) {
        const cycle cyc = best_cycle(t, goal, colour_count);
        for (const shift &s : cycle_shifts(cyc.a, cyc.b, cyc.c))
            shifts.push_back(s);
        // The board is advanced by the cycle itself rather than by its shifts, so cycle_shifts
        // must have exactly this effect.
        t = cycled(t, cyc);
    }
    // Merging at the end also joins the last shifts of one cycle with the first of the next.
    return simplified(shifts);
}

} // namespace solver
