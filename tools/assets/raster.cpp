// SPDX-License-Identifier: MIT
#include "raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Holds pictures as packed three-byte pixels and turns Cairo drawings into them. Writes go through
// put_pixel, which clips at the picture's edges, while reads through pixel_at rely on the caller
// staying in range. Art begins with start_drawing; its surface is then either copied opaque or put
// through place_sprite, which settles each pixel as opaque or mask colour. Dithering changes a
// picture in place, so it belongs after the drawing it should affect.
picture make_picture(int width, int height, rgb fill)
{
    picture p;
    p.width = width;
    p.height = height;
    p.rgb.resize(static_cast<size_t>(width) * height * 3);
    fill_area(p, {0, 0, width, height}, fill);
    return p;
}

static size_t offset_of(const picture &p, int x, int y)
{
    return (static_cast<size_t>(y) * p.width + x) * 3;
}

// No bounds check here: callers clamp or clip x and y first, as matte_colour and dither_for_16_bit
// do.
rgb pixel_at(const picture &p, int x, int y)
{
    size_t o = offset_of(p, x, y);
    return {p.rgb[o], p.rgb[o + 1], p.rgb[o + 2]};
}

// Positions outside the picture are dropped, but channels are simply narrowed to a byte, so 256
// would become 0; pass 0 to 255.
void put_pixel(picture &p, int x, int y, rgb c)
{
    if (x < 0 || y < 0 || x >= p.width || y >= p.height)
        return;
    size_t o = offset_of(p, x, y);
    p.rgb[o] = static_cast<unsigned char>(c.r);
    p.rgb[o + 1] = static_cast<unsigned char>(c.g);
    p.rgb[o + 2] = static_cast<unsigned char>(c.b);
}

void fill_area(picture &p, const region &r, rgb c)
{
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            put_pixel(p, x, y, c);
}

drawing start_drawing(int width, int height)
{
    drawing d;
    d.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    d.cr = cairo_create(d.surface);
    return d;
}

void finish_drawing(drawing &d)
{
    cairo_destroy(d.cr);
    cairo_surface_destroy(d.surface);
    d = {nullptr, nullptr};
}

// Cairo keeps ARGB32 pixels as native-endian 32-bit words.
static unsigned surface_word(cairo_surface_t *s, int x, int y)
{
    const unsigned char *row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    return reinterpret_cast<const uint32_t *>(row)[x];
}

picture picture_from_surface(cairo_surface_t *surface)
{
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface);
    int h = cairo_image_surface_get_height(surface);
    picture p = make_picture(w, h, {0, 0, 0});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned v = surface_word(surface, x, y);
            put_pixel(p, x, y, {int(v >> 16 & 255), int(v >> 8 & 255), int(v & 255)});
        }
    return p;
}

static rgb matte_colour(const matte &m, int x, int y)
{
    if (!m.under)
        return m.flat;
    // A sprite hanging over the edge of the picture beneath blends with the nearest edge pixel,
    // which keeps pixel_at in range.
    int ux = std::clamp(m.at.x + x, 0, m.under->width - 1);
    int uy = std::clamp(m.at.y + y, 0, m.under->height - 1);
    return pixel_at(*m.under, ux, uy);
}

static int blend_channel(unsigned premultiplied, double alpha, int under)
{
    // Cairo's channels are already multiplied by alpha, so only the colour beneath is scaled.
    // White at alpha 128/255 arrives as 128; over 100 it gives 128 + 49.8, rounded to 178.
    return std::clamp(static_cast<int>(std::lround(premultiplied + (1.0 - alpha) * under)), 0, 255);
}

void place_sprite(picture &target, cairo_surface_t *art, point at, const matte &m)
{
    cairo_surface_flush(art);
    int w = cairo_image_surface_get_width(art);
    int h = cairo_image_surface_get_height(art);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned v = surface_word(art, x, y);
            double alpha = (v >> 24) / 255.0;
            // Alpha 128 passes and 127 does not. Failing pixels are still written, so the sprite's
            // whole rectangle replaces what the target held.
            if (alpha < 0.5) {
                put_pixel(target, at.x + x, at.y + y, mask_colour);
                continue;
            }
            rgb u = matte_colour(m, x, y);
            put_pixel(target, at.x + x, at.y + y,
                      {blend_channel(v >> 16 & 255, alpha, u.r), blend_channel(v >> 8 & 255, alpha, u.g),
                       blend_channel(v & 255, alpha, u.b)});
        }
}

static const int bayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// A channel of `bits` bits: the level is chosen by the pattern's threshold
// and written as the middle of its range, which truncation maps back to it.
static int dither_channel(int v, int bits, int x, int y)
{
    const int step = 256 >> bits, top = (1 << bits) - 1;
    const double t = (bayer4[y & 3][x & 3] + 0.5) / 16.0;
    // With 5 bits the step is 8. For v = 102, 12.75 - 0.5 + t reaches 13 only for the four largest
    // of the 16 thresholds, so four pixels become 108 and twelve 100, averaging 102.
    const int level = std::clamp(static_cast<int>(std::floor(double(v) / step - 0.5 + t)), 0, top);
    return level * step + step / 2;
}

void dither_for_16_bit(picture &p, const region &r)
{
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, p.height); ++y)
        for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, p.width); ++x) {
            rgb c = pixel_at(p, x, y);
            if (c.r == mask_colour.r && c.g == mask_colour.g && c.b == mask_colour.b)
                continue;
            put_pixel(p, x, y,
                      {dither_channel(c.r, 5, x, y), dither_channel(c.g, 6, x, y), dither_channel(c.b, 5, x, y)});
        }
}
