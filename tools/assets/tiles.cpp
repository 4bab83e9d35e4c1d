// SPDX-License-Identifier: MIT
#include <cmath>

#include "art.h"
#include "assets.h"

// Each tile colour carries an emblem of its own, so that nobody depends on
// colour alone.
enum class emblem
{
    dot,
    ring,
    diamond,
    cross,
    bar,
    star
};

// Light faces carry dark emblems and dark faces light ones, so that every
// emblem keeps a clear contrast with its own face.
struct tile_look
{
    emblem mark;
    bool light_face;
};

static const tile_look tile_looks[tile_colours] = {
    {emblem::dot, false},  {emblem::ring, true}, {emblem::diamond, true},
    {emblem::cross, true}, {emblem::bar, true},  {emblem::star, false}};

// The face is a rounded square that leaves this much of the grid colour on
// every side: the gaps between tiles are the lattice the level-complete
// pulse lights.
constexpr double face_inset = 2;
constexpr double face_corner = 10;
constexpr double face_span = cell_size - 2 * face_inset;

// The emblems' centre is the centre of the pixel the match count samples,
// which is also a sample point of the goal thumbnail; their sizes are
// chosen so that, read every fourth pixel, the six shapes stay apart.
constexpr double emblem_centre = cell_size / 2 + 0.5;
constexpr double dot_radius = 11.5;
constexpr double ring_outer = 22, ring_inner = 11;
constexpr double diamond_reach = 22;
constexpr double cross_reach = 26, cross_half_width = 6.5;
constexpr double bar_half_length = 25, bar_half_height = 10, bar_corner = 4;
constexpr double star_outer = 26, star_inner = 10.5;
constexpr int star_points = 5;

static void cross_arm(cairo_t *cr, double angle)
{
    const double c = emblem_centre;
    const double ux = std::cos(angle), uy = std::sin(angle);
    const double vx = -uy, vy = ux;
    const double l = cross_reach, w = cross_half_width;
    cairo_move_to(cr, c - ux * l - vx * w, c - uy * l - vy * w);
    cairo_line_to(cr, c + ux * l - vx * w, c + uy * l - vy * w);
    cairo_line_to(cr, c + ux * l + vx * w, c + uy * l + vy * w);
    cairo_line_to(cr, c - ux * l + vx * w, c - uy * l + vy * w);
    cairo_close_path(cr);
}

static void emblem_path(cairo_t *cr, emblem mark)
{
    const double c = emblem_centre;
    cairo_new_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    switch (mark) {
    case emblem::dot:
        cairo_arc(cr, c, c, dot_radius, 0, 2 * M_PI);
        break;
    case emblem::ring:
        cairo_arc(cr, c, c, ring_outer, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, c, c, ring_inner, 2 * M_PI, 0);
        break;
    case emblem::diamond:
        diamond_path(cr, c, c, diamond_reach, diamond_reach);
        break;
    case emblem::cross:
        // A saltire: upright arms would share too much of the thumbnail
        // with the diamond.
        cross_arm(cr, M_PI / 4);
        cross_arm(cr, -M_PI / 4);
        break;
    case emblem::bar:
        rounded_rectangle(cr, c - bar_half_length, c - bar_half_height, 2 * bar_half_length,
                          2 * bar_half_height, bar_corner);
        break;
    case emblem::star:
        star_path(cr, c, c, star_outer, star_inner, star_points, 0);
        break;
    }
}

static void face_path(cairo_t *cr, double inset)
{
    rounded_rectangle(cr, face_inset + inset, face_inset + inset, face_span - 2 * inset, face_span - 2 * inset,
                      face_corner - inset);
}

// The face: light from the top left, a soft rounded bevel and a gloss.
static void draw_face(cairo_t *cr, rgb base)
{
    const double e = cell_size;
    cairo_pattern_t *body = cairo_pattern_create_linear(0, 0, e, e);
    add_stop(body, 0, shade(base, 1.12));
    add_stop(body, 0.5, base);
    add_stop(body, 1, shade(base, 0.82));
    face_path(cr, 0);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);

    // The bevel: a band inside the edge, lit along the top and left and in
    // shade along the bottom and right.
    cairo_save(cr);
    face_path(cr, 0);
    cairo_clip(cr);
    cairo_pattern_t *edge = cairo_pattern_create_linear(0, 0, e, e);
    add_stop(edge, 0, shade(base, 1.55), 0.95);
    add_stop(edge, 0.42, shade(base, 1.2), 0.0);
    add_stop(edge, 0.58, shade(base, 0.5), 0.0);
    add_stop(edge, 1, shade(base, 0.45), 0.95);
    face_path(cr, 0);
    cairo_set_source(cr, edge);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    cairo_pattern_destroy(edge);
    cairo_restore(cr);

    // A soft gloss in the top-left corner.
    cairo_pattern_t *gloss = cairo_pattern_create_radial(20, 16, 1, 22, 18, 26);
    add_stop(gloss, 0, {255, 255, 255}, 0.28);
    add_stop(gloss, 1, {255, 255, 255}, 0.0);
    face_path(cr, 3);
    cairo_set_source(cr, gloss);
    cairo_fill(cr);
    cairo_pattern_destroy(gloss);
}

// A light emblem stands raised with its shadow to the bottom right; a dark
// one is cut in, with a lit lip along its lower right edge.
static void draw_emblem(cairo_t *cr, rgb base, const tile_look &look)
{
    const double top = emblem_centre - star_outer, bottom = emblem_centre + star_outer;
    cairo_save(cr);
    if (look.light_face) {
        cairo_translate(cr, 1.2, 1.4);
        emblem_path(cr, look.mark);
        set_colour(cr, shade(base, 1.5), 0.75);
    } else {
        cairo_translate(cr, 1.6, 2.0);
        emblem_path(cr, look.mark);
        set_colour(cr, shade(base, 0.3), 0.6);
    }
    cairo_fill(cr);
    cairo_restore(cr);

    emblem_path(cr, look.mark);
    if (look.light_face)
        fill_vertical(cr, top, bottom, shade(base, 0.2), shade(base, 0.3));
    else {
        fill_vertical(cr, top, bottom, mix(base, {255, 255, 255}, 0.94), mix(base, ivory, 0.8));
        set_colour(cr, shade(base, 0.45));
        cairo_set_line_width(cr, 1.2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
}

void draw_tile_art(cairo_t *cr, int colour)
{
    const rgb base = tile_base_colours[colour];
    draw_face(cr, base);
    draw_emblem(cr, base, tile_looks[colour]);
}

static bool is(rgb a, rgb b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// One tile on the grid colour, so that its antialiased edge blends into
// the gap it sits in.
static picture draw_tile(int colour)
{
    drawing d = start_drawing(cell_size, cell_size);
    set_colour(d.cr, tile_grid_colour);
    cairo_paint(d.cr);
    draw_tile_art(d.cr, colour);
    picture p = picture_from_surface(d.surface);
    finish_drawing(d);
    return p;
}

void draw_tile_strip(picture &sheet)
{
    for (int v = 0; v < tile_colours; ++v) {
        const picture tile = draw_tile(v);
        const region r = tile_region(v);
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x)
                put_pixel(sheet, r.x + x, r.y + y, pixel_at(tile, x, y));
        dither_for_16_bit(sheet, r);
        // The gap keeps the one grid colour exactly: it must fill as one area.
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x)
                if (is(pixel_at(tile, x, y), tile_grid_colour))
                    put_pixel(sheet, r.x + x, r.y + y, tile_grid_colour);
    }
    // The closing column and row the goal-size copies take, in the grid
    // colour too, so that the board's lines form one area.
    const region last = goal_tile_region(tile_colours - 1);
    const int right = last.x + last.w - 1;
    const int bottom = last.y + last.h - 1;
    fill_area(sheet, {right, tile_strip_y, 1, goal_tile_size}, tile_grid_colour);
    fill_area(sheet, {0, bottom, right + 1, 1}, tile_grid_colour);
}
