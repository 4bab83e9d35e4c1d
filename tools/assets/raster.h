// SPDX-License-Identifier: MIT
// Plain RGB pictures, and the bridge from Cairo's antialiased drawing to the
// hard-edged, mask-coloured pixels the game's masked copies need.
#pragma once

#include <cairo.h>

#include <vector>

#include "board/layout.h"

struct picture
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // 3 bytes a pixel, rows top to bottom
};

picture make_picture(int width, int height, rgb fill);
rgb pixel_at(const picture &p, int x, int y);
void put_pixel(picture &p, int x, int y, rgb c);
void fill_area(picture &p, const region &r, rgb c);

// A new transparent ARGB32 surface and a context on it; free both with
// finish_drawing().
struct drawing
{
    cairo_surface_t *surface;
    cairo_t *cr;
};
drawing start_drawing(int width, int height);
void finish_drawing(drawing &d);

// An opaque surface copied as it stands (alpha ignored).
picture picture_from_surface(cairo_surface_t *surface);

// Spreads each colour over the 5-6-5 levels that 16-bit colour keeps, in a
// fine ordered pattern, so gradients do not band when the game's library
// truncates the channels. Mask-coloured pixels are left alone.
void dither_for_16_bit(picture &p, const region &r);

// What a semi-transparent sprite edge is blended with before it becomes
// opaque: the picture the sprite will be drawn over (when its place is
// fixed) or one flat colour.
struct matte
{
    const picture *under = nullptr;
    point at{0, 0};
    rgb flat{0, 0, 0};
};

// Puts an ARGB drawing into a picture at a place: pixels at least half
// covered become opaque (blended with the matte), the rest mask colour.
void place_sprite(picture &target, cairo_surface_t *art, point at, const matte &m);
