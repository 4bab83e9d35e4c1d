// SPDX-License-Identifier: MIT
#include "cycles.h"

#include <numeric>

namespace solver {

namespace {

constexpr int unreachable = 1 << 20;

int column_of(int cell) { return cell % board_columns; }
int row_of(int cell) { return cell / board_columns; }

// A triple seen from its first cell, which stands at the origin: the offsets
// of the other two.
int triple_key(int b_offset, int c_offset) { return b_offset * cell_count + c_offset; }
constexpr int triple_keys = cell_count * cell_count;

bool is_triple(int key)
{
    const int b = key / cell_count, c = key % cell_count;
    return b != 0 && c != 0 && b != c;
}

// Where the tile of every cell goes under the shifts.
std::array<int, cell_count> destinations(const std::vector<shift> &shifts)
{
    std::array<int, cell_count> where;
    std::iota(where.begin(), where.end(), 0);
    for (const shift &s : shifts)
        for (int &cell : where)
            cell = destination(cell, s);
    return where;
}

std::vector<shift> translated_all(const std::vector<shift> &shifts, int dx, int dy)
{
    std::vector<shift> out;
    for (const shift &s : shifts)
        out.push_back(translated(s, dx, dy));
    return out;
}

// Both orders of a row shift and a column shift meeting at (0, 0).
std::vector<std::vector<shift>> corner_commutators()
{
    std::vector<std::vector<shift>> all;
    for (const shift &r : every_shift())
        for (const shift &c : every_shift())
            if (r.along == axis::row && r.line == 0 && c.along == axis::column && c.line == 0) {
                all.push_back({r, c, inverse(r), inverse(c)});
                all.push_back({c, r, inverse(c), inverse(r)});
            }
    return all;
}

// The cheapest commutator for every triple it cycles, filed under each of
// the cycle's three rotations.
std::vector<cycle_plan> commutators()
{
    std::vector<cycle_plan> found(triple_keys, {{}, unreachable});
    for (const auto &seq : corner_commutators()) {
        const auto where = destinations(seq);
        for (int u = 0; u < cell_count; ++u) {
            if (where[u] == u)
                continue;
            const int v = where[u], w = where[v];
            const int key = triple_key(offset(v, u), offset(w, u));
            if (total_drags(seq) < found[key].drags)
                found[key] = {translated_all(seq, (board_columns - column_of(u)) % board_columns,
                                             (board_rows - row_of(u)) % board_rows),
                              total_drags(seq)};
        }
    }
    return found;
}

// The triple after a shift, seen again from its first cell.
int key_after(int key, shift s)
{
    const int a = destination(0, s);
    const int b = destination(key / cell_count, s), c = destination(key % cell_count, s);
    return triple_key(offset(b, a), offset(c, a));
}

constexpr shift no_setup{axis::row, 0, 0};

// The first setup shift of each triple's cheapest cycle, by relaxation: a
// setup costs its drags twice, done and undone.
std::vector<shift> cheapest_setups(const std::vector<cycle_plan> &direct)
{
    std::vector<int> cost(triple_keys);
    for (int key = 0; key < triple_keys; ++key)
        cost[key] = direct[key].drags;
    std::vector<shift> setup(triple_keys, no_setup);
    const auto shifts = every_shift();
    for (bool changed = true; changed;) {
        changed = false;
        for (int key = 0; key < triple_keys; ++key) {
            if (!is_triple(key))
                continue;
            for (const shift &s : shifts) {
                const int via = 2 * drags(s.along, s.amount) + cost[key_after(key, s)];
                if (via < cost[key]) {
                    cost[key] = via;
                    setup[key] = s;
                    changed = true;
                }
            }
        }
    }
    return setup;
}

// Setups, commutator, setups undone, for the triple whose first cell is at
// the origin.
cycle_plan plan_for(int key, const std::vector<cycle_plan> &direct, const std::vector<shift> &setup)
{
    std::vector<shift> before;
    int first = 0;
    for (; setup[key].amount != 0; key = key_after(key, setup[key])) {
        before.push_back(translated(setup[key], column_of(first), row_of(first)));
        first = destination(first, before.back());
    }
    std::vector<shift> all = before;
    for (const shift &s : direct[key].shifts)
        all.push_back(translated(s, column_of(first), row_of(first)));
    for (auto it = before.rbegin(); it != before.rend(); ++it)
        all.push_back(inverse(*it));
    all = simplified(all);
    return {all, total_drags(all)};
}

std::vector<cycle_plan> build_plans()
{
    const std::vector<cycle_plan> direct = commutators();
    const std::vector<shift> setup = cheapest_setups(direct);
    std::vector<cycle_plan> plans(triple_keys, {{}, unreachable});
    for (int key = 0; key < triple_keys; ++key)
        if (is_triple(key))
            plans[key] = plan_for(key, direct, setup);
    return plans;
}

using offset_table = std::array<std::array<std::uint8_t, cell_count>, cell_count>;

const offset_table offsets = [] {
    offset_table table;
    for (int origin = 0; origin < cell_count; ++origin)
        for (int cell = 0; cell < cell_count; ++cell) {
            const int dx = (column_of(cell) - column_of(origin) + board_columns) % board_columns;
            const int dy = (row_of(cell) - row_of(origin) + board_rows) % board_rows;
            table[origin][cell] = static_cast<std::uint8_t>(cell_index(dx, dy));
        }
    return table;
}();

} // namespace

int offset(int cell, int origin)
{
    return offsets[origin][cell];
}

const cycle_plan &plan_of(int a, int b, int c)
{
    static const std::vector<cycle_plan> plans = build_plans();
    return plans[triple_key(offset(b, a), offset(c, a))];
}

std::vector<shift> cycle_shifts(int a, int b, int c)
{
    return translated_all(plan_of(a, b, c).shifts, column_of(a), row_of(a));
}

} // namespace solver
