// SPDX-License-Identifier: MIT
// Flood fills done again and again on the same areas with new colours: the
// level-complete pulse fills two areas in turn 200 times a second. An area's
// pixels are found once and then only recoloured. They are found afresh when
// a fill would now reach other pixels: when the area's colour is one that a
// pixel around it had when it was found, when the neighbouring area (the one
// filled in turn with it) has come to that colour next to it or has changed
// its shape, or when the bitmap was drawn on otherwise.
//
// A fill only notes its colour: the pixels are written when the bitmap is
// next looked at (by the next find, or by write_areas before a copy), so a
// pulse shown without copying the bitmap costs no writes at all.
#pragma once

#include <allegro.h>

#include <cstdint>
#include <vector>

#include "platform/rect_cover.h"
#include "platform/points_regions_colours.h"

// Pixels next to each other in memory: a fill writes each run in one sweep.
struct pixel_run
{
    std::uint16_t *first;
    int length;
    bool operator==(const pixel_run &) const = default;
};

struct area_fill
{
    point seed;
    std::vector<pixel_run> runs;             // in memory order
    std::vector<std::uint16_t> rim_colours;  // of the pixels around it, but the neighbour's
    std::vector<std::uint16_t *> shared_rim; // the neighbour's pixels next to it
    region bounds{};
    bool found = false;
    unsigned shape = 0;            // counts the changes of `runs`
    unsigned neighbour_shape = 0;  // the neighbour's shape when this one was found
    bool neighbour_known = false;  // the neighbour had been found then
    int colour = 0;                // of every pixel of `runs`, once written
    bool written = true;           // the last fill is in the bitmap
    unsigned long filled_at = 0;   // orders the fills, for writing them in turn
};

// The area a flood fill from `seed` reaches, to be found at its first fill.
area_fill area_at(point seed);

// What floodfill(bmp, area.seed, colour) does to a 16-bit memory bitmap on
// which only `area` and `neighbour` are filled, once written.
void fill_area(BITMAP *bmp, area_fill &area, int colour, area_fill &neighbour);

// Writes the fills of both areas that are not in the bitmap yet, in the
// order they were made.
void write_areas(area_fill &a, area_fill &b);

// For after other drawing on the bitmap.
void forget_area(area_fill &area);

// Marks the area's pixels, as last found on `bmp` (a memory bitmap), in a
// mask whose bounds hold them.
void mark_area(pixel_mask &mask, const BITMAP *bmp, const area_fill &area);

// The same pixels as rectangles that do not overlap: each run, joined with
// the runs of the same columns in the rows below it.
std::vector<region> area_rectangles(const BITMAP *bmp, const area_fill &area);
