// SPDX-License-Identifier: MIT
// Points, rectangles and colour triples: the small value types every layer
// draws and tests with.
#pragma once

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
    const int left = a.x < b.x ? a.x : b.x, top = a.y < b.y ? a.y : b.y;
    const int right = a.x + a.w > b.x + b.w ? a.x + a.w : b.x + b.w;
    const int bottom = a.y + a.h > b.y + b.h ? a.y + a.h : b.y + b.h;
    return {left, top, right - left, bottom - top};
}

// Where both lie; empty when they do not meet.
inline constexpr region overlap(const region &a, const region &b)
{
    const int left = a.x > b.x ? a.x : b.x, top = a.y > b.y ? a.y : b.y;
    const int right = a.x + a.w < b.x + b.w ? a.x + a.w : b.x + b.w;
    const int bottom = a.y + a.h < b.y + b.h ? a.y + a.h : b.y + b.h;
    return right > left && bottom > top ? region{left, top, right - left, bottom - top} : region{0, 0, 0, 0};
}

// Kept as a triple and turned into a pixel value by make_colour() once the
// graphics mode, and with it the pixel layout, is known.
struct rgb
{
    int r, g, b;
};
