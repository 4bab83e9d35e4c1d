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

// Kept as a triple and turned into a pixel value by make_colour() once the
// graphics mode, and with it the pixel layout, is known.
struct rgb
{
    int r, g, b;
};
