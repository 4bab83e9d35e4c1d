// SPDX-License-Identifier: MIT
#include "search.h"

#include <algorithm>
#include <random>
#include <unordered_set>

#include "cycle_choice.h"

namespace solver {

namespace {

// Past this many drags the beam gives up and the cycles finish alone.
constexpr int most_drags = 600;
// A bucket is cut back to the beam's width once it holds this many times more.
constexpr int bucket_slack = 4;

// What a board adds to the board it came from: one shift or one cycle.
struct step
{
    bool is_cycle = false;
    shift s{axis::row, 0, 0};
    cycle cyc{0, 0, 0};
};

// The last run of same-axis shifts: the next shifts may merge into it.
struct tail
{
    axis along = axis::row;
    std::array<int, board_columns> amount{};
};

// Drags the shift adds after the tail.
int added_drags(const tail &t, shift s)
{
    if (s.along != t.along)
        return drags(s.along, s.amount);
    return drags(s.along, t.amount[s.line] + s.amount) - drags(s.along, t.amount[s.line]);
}

void append(tail &t, shift s)
{
    if (s.along != t.along) {
        t.along = s.along;
        t.amount.fill(0);
    }
    t.amount[s.line] = shortest(s.along, t.amount[s.line] + s.amount);
}

std::vector<shift> shifts_of(const step &st)
{
    if (st.is_cycle)
        return cycle_shifts(st.cyc.a, st.cyc.b, st.cyc.c);
    return {st.s};
}

// Drags of a cycle after the tail: only its leading run can merge, and it
// shifts each of its lines once.
int cycle_drags_after(const tail &end, const cycle &cyc)
{
    const cycle_plan &plan = plan_of(cyc.a, cyc.b, cyc.c);
    int total = plan.drags;
    const int dx = cyc.a % board_columns, dy = cyc.a / board_columns;
    for (auto it = plan.shifts.begin(); it != plan.shifts.end() && it->along == end.along; ++it)
        total += added_drags(end, translated(*it, dx, dy)) - drags(it->along, it->amount);
    return total;
}

tiles applied(const tiles &t, const step &st)
{
    return st.is_cycle ? cycled(t, st.cyc) : shifted(t, st.s);
}

using zobrist_keys = std::array<std::array<std::uint64_t, cell_count>, cell_count>;

// Random keys per cell and colour: a board's hash is the xor of its cells'.
const zobrist_keys &zobrist()
{
    static const zobrist_keys keys = [] {
        std::mt19937_64 random(0x6b65736d6f7261);
        zobrist_keys k;
        for (auto &cell : k)
            for (auto &key : cell)
                key = random();
        return k;
    }();
    return keys;
}

std::uint64_t hash_of(const tiles &t)
{
    std::uint64_t h = 0;
    for (int cell = 0; cell < cell_count; ++cell)
        h ^= zobrist()[cell][t[cell]];
    return h;
}

int cell_of_line(axis along, int line, int position)
{
    return along == axis::row ? cell_index(position, line) : cell_index(line, position);
}

// --- the beam -------------------------------------------------------------------

struct node
{
    tiles t;
    int parent;
    step how;
    int drags;
    int wrong;
    std::uint64_t hash;
    tail end;
};

// A board not built yet: its parent and the step, with what the step would do.
struct candidate
{
    int parent;
    step how;
    int wrong;
    std::uint64_t hash;
};

struct bucket
{
    std::vector<candidate> waiting;
    // Once full, only boards better than the last one kept get in.
    std::pair<int, std::uint64_t> worst_kept{cell_count + 1, 0};
};

struct beam
{
    tiles from, goal;
    int width;
    std::vector<node> nodes;
    std::vector<bucket> buckets;
    std::unordered_set<std::uint64_t> seen;
    int now = 0; // the drag count being expanded
};

// Keeps the best `width` different boards: fewest wrong cells first.
void prune(bucket &b, int width)
{
    auto &w = b.waiting;
    std::sort(w.begin(), w.end(), [](const candidate &x, const candidate &y) {
        return x.wrong != y.wrong ? x.wrong < y.wrong : x.hash < y.hash;
    });
    w.erase(std::unique(w.begin(), w.end(),
                        [](const candidate &x, const candidate &y) { return x.hash == y.hash; }),
            w.end());
    if (static_cast<int>(w.size()) >= width) {
        w.resize(width);
        b.worst_kept = {w.back().wrong, w.back().hash};
    }
}

// Whether a board with these drags and wrong cells would be kept for now.
bool wanted(const beam &bm, int drags, int wrong, std::uint64_t hash)
{
    // A shift undoing the end of a cycle lands at or below the bucket in hand.
    return drags > bm.now && drags < static_cast<int>(bm.buckets.size()) &&
           std::pair{wrong, hash} < bm.buckets[drags].worst_kept;
}

void offer(beam &bm, int drags, const candidate &c)
{
    bucket &b = bm.buckets[drags];
    b.waiting.push_back(c);
    if (static_cast<int>(b.waiting.size()) >= bucket_slack * bm.width)
        prune(b, bm.width);
}

void offer_shifts(beam &bm, int index)
{
    static const std::vector<shift> shifts = every_shift();
    const node &n = bm.nodes[index];
    for (const shift &s : shifts) {
        // Two shifts of one line in a row are one shift, offered already.
        if (!n.how.is_cycle && n.how.s.along == s.along && n.how.s.line == s.line)
            continue;
        const int length = line_length(s.along);
        int wrong = n.wrong;
        std::uint64_t hash = n.hash;
        for (int i = 0; i < length; ++i) {
            const int cell = cell_of_line(s.along, s.line, i);
            const int tile = n.t[cell_of_line(s.along, s.line, ((i - s.amount) % length + length) % length)];
            wrong += (tile != bm.goal[cell]) - (n.t[cell] != bm.goal[cell]);
            hash ^= zobrist()[cell][n.t[cell]] ^ zobrist()[cell][tile];
        }
        const int drags = n.drags + added_drags(n.end, s);
        if (wanted(bm, drags, wrong, hash))
            offer(bm, drags, {index, step{false, s, {}}, wrong, hash});
    }
}

void offer_cycle(beam &bm, int index, const cycle &cyc, int gain)
{
    const node &n = bm.nodes[index];
    const auto &z = zobrist();
    std::uint64_t hash = n.hash;
    for (const auto &[from, to] : {std::pair{cyc.a, cyc.b}, {cyc.b, cyc.c}, {cyc.c, cyc.a}})
        hash ^= z[to][n.t[to]] ^ z[to][n.t[from]];
    const int drags = n.drags + cycle_drags_after(n.end, cyc);
    if (wanted(bm, drags, n.wrong - gain, hash))
        offer(bm, drags, {index, step{true, {}, cyc}, n.wrong - gain, hash});
}

void offer_cycles(beam &bm, int index)
{
    const node &n = bm.nodes[index];
    const colour_cells holding = wrong_cells_by(n.t, n.t, bm.goal);
    const colour_cells needing = wrong_cells_by(bm.goal, n.t, bm.goal);
    const colour_cells right = right_cells_by_colour(n.t, bm.goal);
    bool any = false;
    for_each_good_cycle(n.t, bm.goal, holding, needing, right, [&](const cycle &cyc, int gain) {
        any = true;
        offer_cycle(bm, index, cyc, gain);
    });
    if (!any)
        for_each_fixing_cycle(n.t, bm.goal, holding,
                              [&](const cycle &cyc, int gain) { offer_cycle(bm, index, cyc, gain); });
}

node built(const beam &bm, const candidate &c, int drags)
{
    if (c.parent < 0)
        return {bm.from, -1, c.how, 0, c.wrong, c.hash, tail{}};
    const node &parent = bm.nodes[c.parent];
    node n{applied(parent.t, c.how), c.parent, c.how, drags, c.wrong, c.hash, parent.end};
    for (const shift &s : shifts_of(c.how))
        append(n.end, s);
    return n;
}

std::vector<shift> path_to(const beam &bm, int index)
{
    std::vector<step> steps;
    for (; bm.nodes[index].parent >= 0; index = bm.nodes[index].parent)
        steps.push_back(bm.nodes[index].how);
    std::vector<shift> shifts;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        for (const shift &s : shifts_of(*it))
            shifts.push_back(s);
    return shifts;
}

} // namespace

std::vector<shift> search(const tiles &from, const tiles &goal, int width)
{
    beam bm{from, goal, width, {}, std::vector<bucket>(most_drags + 1), {}};
    bm.buckets[0].waiting.push_back({-1, step{}, wrong_cells(from, goal), hash_of(from)});
    int best = -1;
    for (int drags = 0; drags <= most_drags; ++drags) {
        bm.now = drags;
        bucket &b = bm.buckets[drags];
        prune(b, width);
        for (const candidate &c : b.waiting) {
            if (!bm.seen.insert(c.hash).second)
                continue;
            bm.nodes.push_back(built(bm, c, drags));
            const int index = static_cast<int>(bm.nodes.size()) - 1;
            if (bm.nodes[index].wrong == 0)
                return simplified(path_to(bm, index));
            if (best < 0 || bm.nodes[index].wrong < bm.nodes[best].wrong)
                best = index;
            offer_shifts(bm, index);
            offer_cycles(bm, index);
        }
        std::vector<candidate>().swap(b.waiting);
    }
    std::vector<shift> shifts = path_to(bm, best);
    for (const shift &s : finish_with_cycles(bm.nodes[best].t, goal))
        shifts.push_back(s);
    return simplified(shifts);
}

} // namespace solver
