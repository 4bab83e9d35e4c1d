// SPDX-License-Identifier: MIT
#include "solver.h"

#include <map>

#include "line_shift.h"
#include "search.h"

namespace solver {

namespace {

// Boards kept at each drag count: wider finds shorter solutions, slower.
constexpr int beam_width = 16;

// Both boards with their colours numbered 0..n-1, or nothing when the boards
// do not hold the same colours the same number of times.
std::optional<std::pair<tiles, tiles>> renumbered(const board &from, const board &goal)
{
    std::map<int, int> number, balance;
    tiles f, g;
    for (int cell = 0; cell < cell_count; ++cell) {
        number.try_emplace(goal[cell], static_cast<int>(number.size()));
        g[cell] = static_cast<std::uint8_t>(number[goal[cell]]);
        ++balance[goal[cell]];
        --balance[from[cell]];
    }
    for (const auto &[colour, surplus] : balance)
        if (surplus != 0)
            return std::nullopt;
    for (int cell = 0; cell < cell_count; ++cell)
        f[cell] = static_cast<std::uint8_t>(number[from[cell]]);
    return std::pair{f, g};
}

// Row and column shifts are even permutations, so when every tile is
// different an odd one is out of reach. A repeated colour lifts that: two
// equal tiles can trade places unseen.
bool out_of_reach(const tiles &from, const tiles &goal)
{
    std::array<int, cell_count> seen{}, place{};
    for (int cell = 0; cell < cell_count; ++cell) {
        if (++seen[goal[cell]] > 1)
            return false;
        place[goal[cell]] = cell;
    }
    std::array<bool, cell_count> visited{};
    int cycles = 0;
    for (int cell = 0; cell < cell_count; ++cell) {
        if (visited[cell])
            continue;
        ++cycles;
        for (int c = cell; !visited[c]; c = place[from[c]])
            visited[c] = true;
    }
    return (cell_count - cycles) % 2 != 0;
}

} // namespace

std::optional<std::vector<move>> solve(const board &from, const board &goal)
{
    const auto colours = renumbered(from, goal);
    if (!colours || out_of_reach(colours->first, colours->second))
        return std::nullopt;
    return drags_of(search(colours->first, colours->second, beam_width));
}

} // namespace solver
