// SPDX-License-Identifier: MIT
#include "platform/area_fill.h"

#include <algorithm>
#include <iterator>

namespace
{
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

// The seed's connected area of one colour, four neighbours a pixel as
// floodfill has it, and what lies around it.
void find(BITMAP *bmp, area_fill &a, const area_fill &neighbour)
{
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
    a.found = true;
}

// Only the two fills write the bitmap, each its whole area in one colour,
// and an area is connected: so the seed's colour is the whole area's, and
// the pixels around it keep their colours but the neighbour's. The area is
// still the seed's whole connected area when none of them has its colour.
bool still_whole(BITMAP *bmp, const area_fill &a, const area_fill &neighbour)
{
    if (!a.found || a.neighbour_shape != neighbour.shape)
        return false;
    const std::uint16_t colour = *pixel(bmp, a.seed.x, a.seed.y);
    return !std::binary_search(a.rim_colours.begin(), a.rim_colours.end(), colour) &&
           std::none_of(a.shared_rim.begin(), a.shared_rim.end(), [&](const std::uint16_t *p) { return *p == colour; });
}
}  // namespace

area_fill area_at(point seed)
{
    area_fill a;
    a.seed = seed;
    return a;
}

void fill_area(BITMAP *bmp, area_fill &area, int colour, const area_fill &neighbour)
{
    if (!inside(bmp, area.seed.x, area.seed.y))
        return;
    if (!still_whole(bmp, area, neighbour))
        find(bmp, area, neighbour);
    for (const pixel_run &r : area.runs)
        std::fill_n(r.first, r.length, static_cast<std::uint16_t>(colour));
}

void forget_area(area_fill &area)
{
    area.found = false;
}

void mark_area(pixel_mask &mask, const BITMAP *bmp, const area_fill &area)
{
    // A memory bitmap's rows lie one pitch apart in one block.
    const auto *first = reinterpret_cast<const std::uint16_t *>(bmp->line[0]);
    const long pitch = bmp->h > 1 ? reinterpret_cast<const std::uint16_t *>(bmp->line[1]) - first : bmp->w;
    for (const pixel_run &r : area.runs)
        for (const std::uint16_t *p = r.first; p < r.first + r.length; ++p) {
            const long offset = p - first;
            mark_pixel(mask, static_cast<int>(offset % pitch), static_cast<int>(offset / pitch));
        }
}
