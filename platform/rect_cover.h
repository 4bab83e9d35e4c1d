// SPDX-License-Identifier: MIT
// Copying a scattered set of pixels to the screen: each copy costs a fixed
// price for the call (the window system's request, the library's locking)
// plus a price per pixel (the copy, and the conversion when the window's
// pixel format differs). A cover of a few rectangles, chosen for the least
// total price, copies a thin grid far more cheaply than its bounding box.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/points_regions_colours.h"

// The marked pixels of a rectangle of a bitmap, a bit each.
struct pixel_mask
{
    region bounds{};
    int words_per_row = 0;
    std::vector<std::uint64_t> bits;  // row after row
};

pixel_mask make_mask(const region &bounds);
void mark_pixel(pixel_mask &mask, int x, int y);  // screen coordinates, inside bounds
bool marked(const pixel_mask &mask, int x, int y);

// What a copy costs on top of its pixels, in pixels' worth: a price for the
// call and one for each of its rows.
struct copy_price
{
    long per_rect;
    long per_row;
};

// Rectangles that together hold every marked pixel, none outside the mask's
// bounds, at the least total price. Bands of rows share their rectangles;
// columns apart by so little that a wider rectangle is cheaper than two are
// joined.
std::vector<region> cover_marked(const pixel_mask &mask, copy_price price);
