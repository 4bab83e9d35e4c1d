// SPDX-License-Identifier: MIT
// Points, rectangles and colour triples: the small value types every layer
// draws and tests with.
#pragma once

#include <algorithm>

// The game's picture, which every platform shows at a whole scale.
constexpr int screen_width = 800;
constexpr int screen_height = 600;
constexpr int colour_depth = 16;

struct point
{
    int x, y;
};

// A rectangle of the sprite sheet (or of any bitmap): top-left, width, height.
struct region
{
    int x, y, w, h;
};

inline constexpr bool contains(const region &r, int x, int y)
{
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

// The smallest region holding both; an empty region holds nothing.
inline constexpr region joined(const region &a, const region &b)
{
    if (a.w <= 0 || a.h <= 0)
        return b;
    if (b.w <= 0 || b.h <= 0)
        return a;
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    return {left, top, std::max(a.x + a.w, b.x + b.w) - left, std::max(a.y + a.h, b.y + b.h) - top};
}

// Where both lie; empty when they do not meet.
inline constexpr region overlap(const region &a, const region &b)
{
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
    return right > left && bottom > top ? region{left, top, right - left, bottom - top} : region{0, 0, 0, 0};
}

// Kept as a triple and turned into a pixel value by make_colour() once the
// graphics mode, and with it the pixel layout, is known.
struct rgb
{
    int r, g, b;
};
