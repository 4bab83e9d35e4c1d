// SPDX-License-Identifier: MIT
#include "platform/area_fill.h"

#include <algorithm>
#include <iterator>

namespace
{
unsigned long fill_count;  // stamps each fill with its turn

std::uint16_t *pixel(BITMAP *bmp, int x, int y)
{
    return reinterpret_cast<std::uint16_t *>(bmp->line[y]) + x;
}

bool inside(BITMAP *bmp, int x, int y)
{
    return x >= bmp->cl && x < bmp->cr && y >= bmp->ct && y < bmp->cb;
}

bool holds(const std::vector<pixel_run> &runs, const std::uint16_t *p)
{
    // The last run starting at or before p.
    auto after = std::upper_bound(runs.begin(), runs.end(), p,
                                  [](const std::uint16_t *q, const pixel_run &r) { return q < r.first; });
    return after != runs.begin() && p < std::prev(after)->first + std::prev(after)->length;
}

std::vector<pixel_run> runs_of(std::vector<std::uint16_t *> pixels)
{
    std::sort(pixels.begin(), pixels.end());
    std::vector<pixel_run> runs;
    for (std::uint16_t *p : pixels) {
        if (!runs.empty() && runs.back().first + runs.back().length == p)
            ++runs.back().length;
        else
            runs.push_back({p, 1});
    }
    return runs;
}

void write_fill(area_fill &a)
{
    if (a.written)
        return;
    for (const pixel_run &r : a.runs)
        std::fill_n(r.first, r.length, static_cast<std::uint16_t>(a.colour));
    a.written = true;
}

// The seed's connected area of one colour, four neighbours a pixel as
// floodfill has it, and what lies around it.
void find(BITMAP *bmp, area_fill &a, area_fill &neighbour)
{
    write_areas(a, neighbour);
    const std::uint16_t colour = *pixel(bmp, a.seed.x, a.seed.y);
    std::vector<std::uint16_t *> pixels, rim;
    std::vector<bool> seen(static_cast<size_t>(bmp->w) * bmp->h);
    std::vector<point> todo{a.seed};
    seen[static_cast<size_t>(a.seed.y) * bmp->w + a.seed.x] = true;
    int left = a.seed.x, right = a.seed.x, top = a.seed.y, bottom = a.seed.y;
    while (!todo.empty()) {
        const point p = todo.back();
        todo.pop_back();
        pixels.push_back(pixel(bmp, p.x, p.y));
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
        for (const point n : {point{p.x - 1, p.y}, point{p.x + 1, p.y}, point{p.x, p.y - 1}, point{p.x, p.y + 1}}) {
            if (!inside(bmp, n.x, n.y) || seen[static_cast<size_t>(n.y) * bmp->w + n.x])
                continue;
            seen[static_cast<size_t>(n.y) * bmp->w + n.x] = true;
            if (*pixel(bmp, n.x, n.y) == colour)
                todo.push_back(n);
            else
                rim.push_back(pixel(bmp, n.x, n.y));
        }
    }
    std::vector<pixel_run> runs = runs_of(std::move(pixels));
    if (runs != a.runs)
        ++a.shape;
    a.runs = std::move(runs);
    a.rim_colours.clear();
    a.shared_rim.clear();
    for (std::uint16_t *p : rim) {
        if (neighbour.found && holds(neighbour.runs, p))
            a.shared_rim.push_back(p);
        else
            a.rim_colours.push_back(*p);
    }
    std::sort(a.rim_colours.begin(), a.rim_colours.end());
    a.rim_colours.erase(std::unique(a.rim_colours.begin(), a.rim_colours.end()), a.rim_colours.end());
    a.bounds = {left, top, right - left + 1, bottom - top + 1};
    a.neighbour_shape = neighbour.shape;
    a.neighbour_known = neighbour.found;
    a.colour = colour;
    a.found = true;
}

// Only the two fills write the bitmap, each its whole area in one colour,
// and an area is connected: so the pixels around it keep their colours but
// the neighbour's, which all have the neighbour's colour while its shape
// stays the one this area was found beside. The area is still the seed's
// whole connected area when none of them has its colour. A neighbour found
// later may hold the whole area; if it was filled later too, its colour is
// the area's.
bool still_whole(BITMAP *bmp, const area_fill &a, const area_fill &neighbour)
{
    if (!a.found || !a.neighbour_known || a.neighbour_shape != neighbour.shape)
        return false;
    const bool taken = neighbour.filled_at > a.filled_at && holds(neighbour.runs, pixel(bmp, a.seed.x, a.seed.y));
    const int colour = taken ? neighbour.colour : a.colour;
    return !std::binary_search(a.rim_colours.begin(), a.rim_colours.end(), colour) &&
           (a.shared_rim.empty() || neighbour.colour != colour);
}

// Where a pixel of a memory bitmap lies: its rows are one pitch apart in one
// block.
struct bitmap_grid
{
    const std::uint16_t *first;
    long pitch;

    explicit bitmap_grid(const BITMAP *bmp)
        : first(reinterpret_cast<const std::uint16_t *>(bmp->line[0])),
          pitch(bmp->h > 1 ? reinterpret_cast<const std::uint16_t *>(bmp->line[1]) - first : bmp->w)
    {
    }
    point at(const std::uint16_t *p) const
    {
        const long offset = p - first;
        return {static_cast<int>(offset % pitch), static_cast<int>(offset / pitch)};
    }
};
}  // namespace

area_fill area_at(point seed)
{
    area_fill a;
    a.seed = seed;
    return a;
}

void fill_area(BITMAP *bmp, area_fill &area, int colour, area_fill &neighbour)
{
    if (!inside(bmp, area.seed.x, area.seed.y))
        return;
    if (!still_whole(bmp, area, neighbour))
        find(bmp, area, neighbour);
    area.colour = colour;
    area.written = false;
    area.filled_at = ++fill_count;
}

void write_areas(area_fill &a, area_fill &b)
{
    const bool a_first = a.filled_at <= b.filled_at;
    write_fill(a_first ? a : b);
    write_fill(a_first ? b : a);
}

void forget_area(area_fill &area)
{
    area.found = false;
}

void mark_area(pixel_mask &mask, const BITMAP *bmp, const area_fill &area)
{
    const bitmap_grid grid(bmp);
    for (const pixel_run &r : area.runs)
        for (const std::uint16_t *p = r.first; p < r.first + r.length; ++p) {
            const point at = grid.at(p);
            mark_pixel(mask, at.x, at.y);
        }
}

std::vector<region> area_rectangles(const BITMAP *bmp, const area_fill &area)
{
    const bitmap_grid grid(bmp);
    std::vector<region> rects;
    // Rectangles reaching the row above and the current row, left to right.
    std::vector<std::size_t> above, here;
    std::size_t next_above = 0;
    int row = -2;
    auto add_piece = [&](int x, int y, int w) {
        if (y != row) {
            above = y == row + 1 ? std::move(here) : std::vector<std::size_t>{};
            here.clear();
            next_above = 0;
            row = y;
        }
        while (next_above < above.size() && rects[above[next_above]].x < x)
            ++next_above;
        if (next_above < above.size() && rects[above[next_above]].x == x && rects[above[next_above]].w == w) {
            ++rects[above[next_above]].h;
            here.push_back(above[next_above++]);
        } else {
            rects.push_back({x, y, w, 1});
            here.push_back(rects.size() - 1);
        }
    };
    for (const pixel_run &r : area.runs) {
        // A run may go on from a row's end into the next row.
        point at = grid.at(r.first);
        for (int left = r.length; left > 0;) {
            const int w = std::min<long>(left, grid.pitch - at.x);
            add_piece(at.x, at.y, w);
            left -= w;
            at = {0, at.y + 1};
        }
    }
    return rects;
}
