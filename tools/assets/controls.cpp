// SPDX-License-Identifier: MIT
#include <cmath>
#include <cstdlib>

#include "art.h"
#include "resources/levels.h"
#include "sprite_parts.h"

// --- close button -------------------------------------------------------------

// A round bronze button, warmer and brighter when lit, with a shadow.
static void close_disc(cairo_t *cr, double c, bool lit)
{
    set_colour(cr, ink, 0.55);
    cairo_arc(cr, c + 0.8, c + 1.2, 14, 0, 2 * M_PI);
    cairo_fill(cr);
    set_colour(cr, ink);
    cairo_arc(cr, c, c, 14, 0, 2 * M_PI);
    cairo_fill(cr);
    const rgb body = lit ? rgb{206, 104, 58} : brown;
    cairo_pattern_t *p = cairo_pattern_create_radial(c - 4, c - 5, 1, c, c, 13);
    add_stop(p, 0, shade(body, lit ? 1.3 : 1.45));
    add_stop(p, 0.55, body);
    add_stop(p, 1, shade(body, 0.55));
    cairo_set_source(cr, p);
    cairo_arc(cr, c, c, 12.6, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // A thin rim of light along the top left.
    cairo_set_line_width(cr, 1.1);
    set_colour(cr, lit ? gold_light : brown_light, 0.8);
    cairo_arc(cr, c, c, 11.9, M_PI * 0.95, M_PI * 1.55);
    cairo_stroke(cr);
}

// The cross, over its own shadow.
static void close_cross(cairo_t *cr, double c, bool lit)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 3.4);
    for (double o : {0.9, 0.0}) {
        cairo_move_to(cr, c - 5 + o, c - 5 + o);
        cairo_line_to(cr, c + 5 + o, c + 5 + o);
        cairo_move_to(cr, c + 5 + o, c - 5 + o);
        cairo_line_to(cr, c - 5 + o, c + 5 + o);
        if (o > 0)
            set_colour(cr, ink, 0.7);
        else
            set_colour(cr, lit ? gold_light : ivory);
        cairo_stroke(cr);
    }
}

static void draw_close_button(picture &sheet, const picture &game_picture, const region &r, bool lit)
{
    drawing d = start_drawing(r.w, r.h);
    close_disc(d.cr, r.w / 2.0, lit);
    close_cross(d.cr, r.w / 2.0, lit);
    place_sprite(sheet, d.surface, {r.x, r.y}, {&game_picture, close_button_at, {}});
    finish_drawing(d);
}

void draw_close_buttons(picture &sheet, const picture &game_picture)
{
    draw_close_button(sheet, game_picture, close_button_sprite, false);
    draw_close_button(sheet, game_picture, close_button_lit_sprite, true);
}

// --- speed button -------------------------------------------------------------

// The face must be the plain colour the hover test looks for wherever the
// hover zone lies on the button (from its fourth column and fifth row to
// its right edge): the bevel keeps to the top rows, the left columns and
// the bottom rows, and the background draws the button's right-hand shade.
constexpr int speed_bevel_left = 3;
constexpr int speed_bevel_top = 4;
constexpr int speed_bevel_bottom = 2;

static const rgb speed_top_rows[speed_bevel_top] = {{100, 190, 184}, {64, 158, 154}, {34, 128, 126}, {14, 104, 104}};
static const rgb speed_left_columns[speed_bevel_left] = {{84, 174, 170}, {46, 140, 138}, {18, 112, 112}};
static const rgb speed_bottom_rows[speed_bevel_bottom] = {{0, 58, 62}, {0, 38, 44}};

static bool speed_corner_cut(int x, int y, int size)
{
    int cx = x < size / 2 ? x : size - 1 - x;
    int cy = y < size / 2 ? y : size - 1 - y;
    return cx + cy < 2;
}

static rgb speed_pixel(int x, int y, int size)
{
    if (y >= size - speed_bevel_bottom)
        return speed_bottom_rows[y - (size - speed_bevel_bottom)];
    if (y < speed_bevel_top && (x >= speed_bevel_left || y <= x))
        return speed_top_rows[y];
    if (x < speed_bevel_left)
        return speed_left_columns[x];
    return speed_button_face;
}

void draw_speed_button(picture &sheet, const picture &game_picture)
{
    const region &r = speed_button_sprite;
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            rgb c = speed_corner_cut(x, y, r.w) ? pixel_at(game_picture, speed_button_at.x + x, speed_button_at.y + y)
                                                : speed_pixel(x, y, r.w);
            put_pixel(sheet, r.x + x, r.y + y, c);
        }
}

// --- level-marker box -----------------------------------------------------------

// Five recessed diamond sockets on a rail. Each socket's inside is one flat
// colour walled in by its rim, so the level banner's floodfill lights one
// socket and nothing else. The rail's three-pixel end caps are alike at
// both ends, so where the next box overlaps its neighbour the rail runs on
// unbroken.
constexpr rgb socket_inside{22, 28, 44};
constexpr int socket_radius = 4;  // |dx| + |dy| within the flat inside
constexpr int marker_box_overlap = 3;

static const rgb rail_rows[] = {{96, 72, 44},  {44, 36, 36}, {20, 24, 36}, {18, 23, 35}, {17, 22, 34},
                                {17, 21, 33},  {16, 21, 32}, {16, 20, 31}, {15, 19, 30}, {15, 19, 30},
                                {14, 18, 29},  {14, 18, 28}, {13, 17, 27}, {13, 17, 27}, {30, 26, 28},
                                {58, 42, 28}};
constexpr int rail_top = 1;
constexpr int rail_rows_count = sizeof rail_rows / sizeof rail_rows[0];
static const rgb cap_columns[marker_box_overlap] = {{70, 52, 34}, {156, 118, 72}, {92, 68, 42}};

static point socket_centre(int k)
{
    point m = marker_point(k + 1);
    return {m.x - marker_box_at.x, m.y - marker_box_at.y};
}

// Rim and bezel around a socket; light from the top left falls into the
// recess, so its upper-left wall is in shade and its lower-right wall lit.
static bool socket_pixel(int x, int y, rgb &out)
{
    for (int k = 0; k < levels_per_group; ++k) {
        point c = socket_centre(k);
        int dx = x - c.x, dy = y - c.y;
        int d = std::abs(dx) + std::abs(dy);
        if (d <= socket_radius) {
            out = socket_inside;
        } else if (d == socket_radius + 1) {
            out = dx + dy < 0 ? rgb{6, 8, 14} : rgb{132, 100, 60};
        } else if (d == socket_radius + 2) {
            out = dx + dy < 0 ? rgb{150, 114, 70} : rgb{84, 62, 40};
        } else {
            continue;
        }
        return true;
    }
    return false;
}

static rgb marker_box_pixel(int x, int y, int width)
{
    const int from_end = x < marker_box_overlap ? x : x - (width - marker_box_overlap);
    const bool on_cap = x < marker_box_overlap || x >= width - marker_box_overlap;
    if (on_cap)
        return y >= rail_top - 1 && y <= rail_top + rail_rows_count ? cap_columns[from_end] : mask_colour;
    rgb c;
    if (socket_pixel(x, y, c))
        return c;
    if (y >= rail_top && y < rail_top + rail_rows_count)
        return rail_rows[y - rail_top];
    return mask_colour;
}

void draw_marker_box(picture &sheet)
{
    const region &r = marker_box_sprite;
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x)
            put_pixel(sheet, r.x + x, r.y + y, marker_box_pixel(x, y, r.w));
}

// --- speaker mark -------------------------------------------------------------

// A recessed plate like the top bar's, holding a speaker struck through in
// gold: shown only while the sound is muted.
void draw_mute_mark(picture &sheet)
{
    const region &r = mute_mark_sprite;
    drawing d = start_drawing(r.w, r.h);
    cairo_t *cr = d.cr;
    recess(cr, 0, 0, r.w, r.h, 5, slate_dark);
    // The speaker: a box and its cone.
    cairo_move_to(cr, 5, 9.5);
    cairo_line_to(cr, 9, 9.5);
    cairo_line_to(cr, 14, 5);
    cairo_line_to(cr, 14, 19);
    cairo_line_to(cr, 9, 14.5);
    cairo_line_to(cr, 5, 14.5);
    cairo_close_path(cr);
    ink_and_fill(cr, 1.6, 5, 19, teal_light, teal);
    // Struck through.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 4.5, 19.5);
    cairo_line_to(cr, 19.5, 4.5);
    inked_line(cr, 4.2, 2.2, gold);
    place_sprite(sheet, d.surface, {r.x, r.y}, {nullptr, {0, 0}, slate_dark});
    finish_drawing(d);
}
