// SPDX-License-Identifier: MIT
#include "art.h"
#include "assets.h"

// A classic arrow, its tip on the hot spot (0, 0): a light body ringed by a
// one-pixel dark outline, hard-edged against the mask so that it reads on
// every picture.
constexpr int pointer_width = 16;
constexpr int pointer_height = 24;

static void arrow_path(cairo_t *cr)
{
    const double pts[][2] = {{1, 1}, {1, 17.5}, {5, 13.8}, {8, 20.6}, {10.6, 19.5}, {7.7, 12.8}, {12.8, 12.8}};
    cairo_new_path(cr);
    for (const auto &p : pts)
        cairo_line_to(cr, p[0], p[1]);
    cairo_close_path(cr);
}

static bool covered(cairo_surface_t *s, int x, int y)
{
    if (x < 0 || y < 0 || x >= pointer_width || y >= pointer_height)
        return false;
    const unsigned char *row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    return (reinterpret_cast<const uint32_t *>(row)[x] >> 24) >= 128;
}

picture draw_pointer()
{
    drawing d = start_drawing(pointer_width, pointer_height);
    arrow_path(d.cr);
    fill_vertical(d.cr, 1, 20, {255, 252, 238}, {222, 202, 150});
    cairo_surface_flush(d.surface);
    picture p = make_picture(pointer_width, pointer_height, mask_colour);
    place_sprite(p, d.surface, {0, 0}, {nullptr, {}, ink});
    // The outline: every pixel next to the body (the eight around it) that
    // the body does not cover.
    for (int y = 0; y < pointer_height; ++y)
        for (int x = 0; x < pointer_width; ++x) {
            if (covered(d.surface, x, y))
                continue;
            bool next_to_body = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    next_to_body = next_to_body || covered(d.surface, x + dx, y + dy);
            if (next_to_body)
                put_pixel(p, x, y, ink);
        }
    finish_drawing(d);
    return p;
}
