// SPDX-License-Identifier: MIT
// The desktop icon: four of the game's tiles on a dark rounded plate, so the
// menu shows what the game is played with.
#include <filesystem>
#include <stdexcept>
#include <string>

#include "art.h"
#include "assets.h"

// The hicolor theme's common application sizes, from menus to software centres.
constexpr int icon_sizes[] = {16, 24, 32, 48, 64, 128, 256};

// Drawn in a 256-unit square, scaled to each size.
constexpr double icon_span = 256;
constexpr double plate_inset = 8;
constexpr double plate_corner = 36;
constexpr double tile_span = 104;
constexpr double tile_gap = 8;
constexpr double tiles_origin = (icon_span - 2 * tile_span - tile_gap) / 2;

// Blue, gold / sea green, vermillion: far apart in hue and lightness.
constexpr int icon_tile_colours[2][2] = {{0, 1}, {5, 2}};

static void draw_plate(cairo_t *cr)
{
    const double side = icon_span - 2 * plate_inset;
    rounded_rectangle(cr, plate_inset, plate_inset, side, side, plate_corner);
    fill_vertical(cr, plate_inset, plate_inset + side, slate, night_deep);
    set_colour(cr, gold_dark);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

static void draw_icon_tiles(cairo_t *cr)
{
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column) {
            cairo_save(cr);
            cairo_translate(cr, tiles_origin + column * (tile_span + tile_gap),
                            tiles_origin + row * (tile_span + tile_gap));
            cairo_scale(cr, tile_span / cell_size, tile_span / cell_size);
            draw_tile_art(cr, icon_tile_colours[row][column]);
            cairo_restore(cr);
        }
}

static void write_icon(const std::string &path, int size)
{
    drawing d = start_drawing(size, size);
    cairo_scale(d.cr, size / icon_span, size / icon_span);
    draw_plate(d.cr);
    draw_icon_tiles(d.cr);
    const cairo_status_t status = cairo_surface_write_to_png(d.surface, path.c_str());
    finish_drawing(d);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path);
}

void write_icons(const std::string &dir)
{
    for (int size : icon_sizes) {
        const std::string folder = dir + "/" + std::to_string(size) + "x" + std::to_string(size);
        std::filesystem::create_directories(folder);
        write_icon(folder + "/kesmora.png", size);
    }
}
