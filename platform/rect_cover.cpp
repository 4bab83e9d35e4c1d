// SPDX-License-Identifier: MIT
#include "platform/rect_cover.h"

#include <algorithm>
#include <limits>

namespace
{
constexpr int word_bits = 64;

using row_bits = std::vector<std::uint64_t>;

// The first x >= from whose bit is `value`, or width when there is none.
int next_bit(const row_bits &row, int from, int width, bool value)
{
    for (int x = from; x < width;) {
        const std::uint64_t word = value ? row[x / word_bits] : ~row[x / word_bits];
        const std::uint64_t ahead = word >> (x % word_bits);
        if (ahead != 0)
            return std::min(width, x + __builtin_ctzll(ahead));
        x = (x / word_bits + 1) * word_bits;
    }
    return width;
}

struct column_run
{
    int from, to;  // [from, to)
};

// A rectangle's price beyond its pixels.
long rect_price(copy_price price, int height)
{
    return price.per_rect + price.per_row * height;
}

// The marked columns of a band `height` rows tall, neighbours joined where
// the pixels between them cost less than another rectangle.
std::vector<column_run> band_runs(const row_bits &columns, int width, int height, copy_price price)
{
    std::vector<column_run> runs;
    for (int x = next_bit(columns, 0, width, true); x < width;) {
        const int end = next_bit(columns, x, width, false);
        if (!runs.empty() && static_cast<long>(x - runs.back().to) * height < rect_price(price, height))
            runs.back().to = end;
        else
            runs.push_back({x, end});
        x = next_bit(columns, end, width, true);
    }
    return runs;
}

long band_price(const std::vector<column_run> &runs, int height, copy_price price)
{
    long total = 0;
    for (const column_run &r : runs)
        total += rect_price(price, height) + static_cast<long>(r.to - r.from) * height;
    return total;
}

// Rows in a row with the same marks, as one.
struct row_group
{
    int first_row, height;
    row_bits columns;
};

std::vector<row_group> group_equal_rows(const pixel_mask &mask)
{
    std::vector<row_group> groups;
    for (int y = 0; y < mask.bounds.h; ++y) {
        const auto row = mask.bits.begin() + static_cast<long>(y) * mask.words_per_row;
        if (!groups.empty() && std::equal(row, row + mask.words_per_row, groups.back().columns.begin()))
            ++groups.back().height;
        else
            groups.push_back({y, 1, row_bits(row, row + mask.words_per_row)});
    }
    return groups;
}
}  // namespace

pixel_mask make_mask(const region &bounds)
{
    pixel_mask mask;
    mask.bounds = bounds;
    mask.words_per_row = (bounds.w + word_bits - 1) / word_bits;
    mask.bits.assign(static_cast<size_t>(mask.words_per_row) * std::max(bounds.h, 0), 0);
    return mask;
}

void mark_pixel(pixel_mask &mask, int x, int y)
{
    const int column = x - mask.bounds.x;
    mask.bits[static_cast<size_t>(y - mask.bounds.y) * mask.words_per_row + column / word_bits] |=
        std::uint64_t{1} << (column % word_bits);
}

bool marked(const pixel_mask &mask, int x, int y)
{
    if (!contains(mask.bounds, x, y))
        return false;
    const int column = x - mask.bounds.x;
    return (mask.bits[static_cast<size_t>(y - mask.bounds.y) * mask.words_per_row + column / word_bits] >>
            (column % word_bits)) & 1u;
}

// Splits the rows into bands, each covered by its own column runs: the
// cheapest split, found over the groups of equal rows (a band never splits
// one, as both halves would need the same rectangles).
std::vector<region> cover_marked(const pixel_mask &mask, copy_price price)
{
    const std::vector<row_group> groups = group_equal_rows(mask);
    const size_t n = groups.size();
    const int width = mask.bounds.w;
    std::vector<long> best(n + 1, 0);
    std::vector<size_t> band_start(n + 1, 0);
    for (size_t end = 1; end <= n; ++end) {
        best[end] = std::numeric_limits<long>::max();
        row_bits columns(mask.words_per_row, 0);
        int height = 0;
        for (size_t start = end; start-- > 0;) {
            for (int w = 0; w < mask.words_per_row; ++w)
                columns[w] |= groups[start].columns[w];
            height += groups[start].height;
            const long total = best[start] + band_price(band_runs(columns, width, height, price), height, price);
            if (total < best[end]) {
                best[end] = total;
                band_start[end] = start;
            }
        }
    }
    std::vector<region> cover;
    for (size_t end = n; end > 0; end = band_start[end]) {
        const size_t start = band_start[end];
        row_bits columns(mask.words_per_row, 0);
        for (size_t g = start; g < end; ++g)
            for (int w = 0; w < mask.words_per_row; ++w)
                columns[w] |= groups[g].columns[w];
        const int top = groups[start].first_row;
        const int height = groups[end - 1].first_row + groups[end - 1].height - top;
        for (const column_run &r : band_runs(columns, width, height, price))
            cover.push_back({mask.bounds.x + r.from, mask.bounds.y + top, r.to - r.from, height});
    }
    return cover;
}
