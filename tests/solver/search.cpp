#include "search.h"

#include <algorithm>
#include <random>
#include <unordered_set>

#include "cycles.h"

namespace solver {

namespace {

// Past this many drags the beam gives up and the cycles finish alone.
constexpr int most_drags = 600;
// A bucket is cut back to the beam's width once it holds this many times more.
constexpr int bucket_slack = 4;

// The tile at a goes to b, b's to c and c's to a.
struct cycle
{
    int a, b, c;
};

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
    if (!st.is_cycle)
        return shifted(t, st.s);
    tiles out = t;
    out[st.cyc.b] = t[st.cyc.a];
    out[st.cyc.c] = t[st.cyc.b];
    out[st.cyc.a] = t[st.cyc.c];
    return out;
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

int wrong_cells(const tiles &t, const tiles &goal)
{
    int n = 0;
    for (int cell = 0; cell < cell_count; ++cell)
        n += t[cell] != goal[cell];
    return n;
}

// The wrong cells by the colour they hold or need.
struct colour_cells
{
    std::array<std::array<std::uint8_t, cell_count>, cell_count> cells;
    std::array<int, cell_count> count{};
};

colour_cells wrong_cells_by(const tiles &colour, const tiles &t, const tiles &goal)
{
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

// Cells matched after the cycle minus those matched before.
int cycle_gain(const tiles &t, const tiles &goal, const cycle &cyc)
{
    const int after = (t[cyc.a] == goal[cyc.b]) + (t[cyc.b] == goal[cyc.c]) + (t[cyc.c] == goal[cyc.a]);
    const int before = (t[cyc.a] == goal[cyc.a]) + (t[cyc.b] == goal[cyc.b]) + (t[cyc.c] == goal[cyc.c]);
    return after - before;
}

// Cycles that match two cells more at least. Two of their three tiles land
// right one after the other, q's tile on p and p's tile on r, and all three
// cells are wrong, or else all three tiles land right; then a wrong pair has
// traded colours and the third cell, right, holds one of them.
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

// Cycles that put a right tile on a wrong cell p, taken from another wrong
// cell q, whatever they do to the third cell.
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

std::vector<shift> all_shifts()
{
    std::vector<shift> all;
    for (const axis along : {axis::row, axis::column}) {
        const int lines = along == axis::row ? board_rows : board_columns;
        const int reach = line_length(along) / 2;
        for (int line = 0; line < lines; ++line)
            for (int k = -reach; k <= reach; ++k)
                if (k != 0)
                    all.push_back({along, line, k});
    }
    return all;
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
    static const std::vector<shift> shifts = all_shifts();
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

// --- finishing with cycles alone ----------------------------------------------------

// The cycle that matches most cells per drag; when none matches more (two
// wrong cells of colours seen once each), one that passes the swap on to a
// colour seen more than once, where a cycle can then finish it.
cycle best_cycle(const tiles &t, const tiles &goal, const std::array<int, cell_count> &colour_count)
{
    const colour_cells holding = wrong_cells_by(t, t, goal);
    const colour_cells needing = wrong_cells_by(goal, t, goal);
    cycle best{0, 0, 0}, fallback{0, 0, 0};
    double best_rate = 0.0;
    int fallback_drags = 1 << 30;
    const auto consider = [&](const cycle &cyc, int gain) {
        const int d = plan_of(cyc.a, cyc.b, cyc.c).drags;
        if (gain > 0 && static_cast<double>(gain) / d > best_rate) {
            best_rate = static_cast<double>(gain) / d;
            best = cyc;
        }
        if (gain == 0 && colour_count[goal[cyc.c]] > 1 && d < fallback_drags) {
            fallback_drags = d;
            fallback = cyc;
        }
    };
    for_each_good_cycle(t, goal, holding, needing, right_cells_by_colour(t, goal), consider);
    for_each_fixing_cycle(t, goal, holding, consider);
    return best_rate > 0.0 ? best : fallback;
}

std::vector<shift> finish_with_cycles(tiles t, const tiles &goal)
{
    std::array<int, cell_count> colour_count{};
    for (const auto colour : goal)
        ++colour_count[colour];
    std::vector<shift> shifts;
    while (wrong_cells(t, goal) > 0) {
        const cycle cyc = best_cycle(t, goal, colour_count);
        for (const shift &s : cycle_shifts(cyc.a, cyc.b, cyc.c))
            shifts.push_back(s);
        t = applied(t, step{true, {}, cyc});
    }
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
