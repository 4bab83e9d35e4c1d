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

static const emblem tile_emblems[tile_colours] = {emblem::dot,   emblem::ring, emblem::diamond,
                                                  emblem::cross, emblem::bar,  emblem::star};

struct tile_look
{
    rgb base;
    emblem mark;
};

// Centre of the tile's face: the pixel the match count samples.
constexpr double face_centre = cell_size / 2 + 0.5;

static void emblem_path(cairo_t *cr, emblem mark, double dx, double dy)
{
    const double c = face_centre;
    cairo_new_path(cr);
    switch (mark) {
    case emblem::dot:
        cairo_arc(cr, c + dx, c + dy, 14, 0, 2 * M_PI);
        break;
    case emblem::ring:
        cairo_arc(cr, c + dx, c + dy, 19, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, c + dx, c + dy, 10, 2 * M_PI, 0);
        break;
    case emblem::diamond:
        diamond_path(cr, c + dx, c + dy, 17, 20);
        break;
    case emblem::cross:
        cairo_rectangle(cr, c + dx - 6, c + dy - 19, 12, 38);
        cairo_rectangle(cr, c + dx - 19, c + dy - 6, 38, 12);
        break;
    case emblem::bar:
        rounded_rectangle(cr, c + dx - 22, c + dy - 7, 44, 14, 3);
        break;
    case emblem::star:
        star_path(cr, c + dx, c + dy, 22, 9.5, 5, 0);
        break;
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

static void bevel(cairo_t *cr, rgb c, std::initializer_list<point> corners)
{
    cairo_new_path(cr);
    for (point p : corners)
        cairo_line_to(cr, p.x, p.y);
    cairo_close_path(cr);
    set_colour(cr, c);
    cairo_fill(cr);
}

// The face: light from the top left, a gentle three-pixel bevel.
static void draw_face(cairo_t *cr, rgb base)
{
    const int e = cell_size;  // the face spans 1 .. e-1
    cairo_pattern_t *p = cairo_pattern_create_radial(18, 14, 4, 30, 28, 92);
    add_stop(p, 0, shade(base, 1.16));
    add_stop(p, 0.45, base);
    add_stop(p, 1, shade(base, 0.74));
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 1, 1, e - 1, e - 1);
    cairo_fill(cr);
    cairo_pattern_destroy(p);

    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    bevel(cr, shade(base, 1.38), {{1, 1}, {e, 1}, {e - 3, 4}, {4, 4}});
    bevel(cr, shade(base, 1.22), {{1, 1}, {4, 4}, {4, e - 3}, {1, e}});
    bevel(cr, shade(base, 0.58), {{1, e}, {4, e - 3}, {e - 3, e - 3}, {e, e}});
    bevel(cr, shade(base, 0.68), {{e, 1}, {e, e}, {e - 3, e - 3}, {e - 3, 4}});
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
}

// A raised emblem, light with a dark rim so that it reads at full size and
// in the goal thumbnail; its shadow falls to the bottom right.
static void draw_emblem(cairo_t *cr, const tile_look &look)
{
    const rgb rim = shade(look.base, 0.4);
    emblem_path(cr, look.mark, 1.6, 2.0);
    set_colour(cr, shade(look.base, 0.3), 0.55);
    cairo_fill(cr);
    emblem_path(cr, look.mark, 0, 0);
    set_colour(cr, rim);
    cairo_set_line_width(cr, 2.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    fill_vertical(cr, face_centre - 20, face_centre + 20, mix(look.base, {255, 255, 255}, 0.82),
                  mix(look.base, ivory, 0.5));
    cairo_new_path(cr);
}

void draw_tile_art(cairo_t *cr, int colour)
{
    const tile_look look{tile_base_colours[colour], tile_emblems[colour]};
    draw_face(cr, look.base);
    draw_emblem(cr, look);
}

static picture draw_tile(int colour)
{
    drawing d = start_drawing(cell_size, cell_size);
    draw_tile_art(d.cr, colour);
    picture p = picture_from_surface(d.surface);
    finish_drawing(d);
    return p;
}

void draw_tile_strip(picture &sheet)
{
    for (int v = 0; v < tile_colours; ++v) {
        picture tile = draw_tile(v);
        region r = tile_region(v);
        for (int y = 1; y < r.h; ++y)
            for (int x = 1; x < r.w; ++x)
                put_pixel(sheet, r.x + x, r.y + y, pixel_at(tile, x, y));
        dither_for_16_bit(sheet, {r.x + 1, r.y + 1, r.w - 1, r.h - 1});
    }
    // The grid lines: every tile's left column and top row, and the closing
    // column and row the goal-size copies take, all in one colour so that
    // the board's lines form one area the level-complete pulse can fill.
    const region last = goal_tile_region(tile_colours - 1);
    const int right = last.x + last.w - 1;
    const int bottom = last.y + last.h - 1;
    for (int v = 0; v <= tile_colours; ++v)
        fill_area(sheet, {cell_size * v, tile_strip_y, 1, goal_tile_size}, tile_grid_colour);
    fill_area(sheet, {0, tile_strip_y, right + 1, 1}, tile_grid_colour);
    fill_area(sheet, {0, bottom, right + 1, 1}, tile_grid_colour);
}
