// SPDX-License-Identifier: MIT
#include <cmath>
#include <vector>

#include "art.h"
#include "sprite_parts.h"

// --- side ornament: a rosette of the six tile colours -------------------------

static void gem(cairo_t *cr, double x, double y, double r, rgb c)
{
    cairo_arc(cr, x, y, r + 1.2, 0, 2 * M_PI);
    set_colour(cr, ink);
    cairo_fill(cr);
    cairo_pattern_t *p = cairo_pattern_create_radial(x - r * 0.4, y - r * 0.45, 0.5, x, y, r);
    add_stop(p, 0, shade(c, 1.5));
    add_stop(p, 0.5, c);
    add_stop(p, 1, shade(c, 0.6));
    cairo_set_source(cr, p);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A bronze ring round a dark well.
static void rosette_ring(cairo_t *cr, double cx, double cy)
{
    cairo_arc(cr, cx + 1, cy + 1.5, 34, 0, 2 * M_PI);
    set_colour(cr, ink, 0.6);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, 34, 0, 2 * M_PI);
    set_colour(cr, ink);
    cairo_fill(cr);
    cairo_pattern_t *ring = cairo_pattern_create_linear(cx - 30, cy - 30, cx + 30, cy + 30);
    add_stop(ring, 0, brown_light);
    add_stop(ring, 0.5, brown);
    add_stop(ring, 1, brown_dark);
    cairo_set_source(cr, ring);
    cairo_arc(cr, cx, cy, 32.5, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(ring);
    cairo_arc(cr, cx, cy, 28, 0, 2 * M_PI);
    set_colour(cr, ink);
    cairo_fill(cr);
    cairo_pattern_t *well = cairo_pattern_create_radial(cx - 6, cy - 8, 2, cx, cy, 28);
    add_stop(well, 0, slate);
    add_stop(well, 1, night_deep);
    cairo_set_source(cr, well);
    cairo_arc(cr, cx, cy, 27, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(well);
}

void draw_side_ornament(picture &sheet, const picture &game_picture)
{
    const region &r = side_ornament_sprite;
    drawing d = start_drawing(r.w, r.h);
    cairo_t *cr = d.cr;
    const double cx = r.w / 2.0, cy = r.h / 2.0, orbit = 18.5;
    rosette_ring(cr, cx, cy);
    cairo_set_line_width(cr, 1);
    set_colour(cr, teal, 0.7);
    cairo_arc(cr, cx, cy, orbit, 0, 2 * M_PI);
    cairo_stroke(cr);
    for (int i = 0; i < tile_colours; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 3;
        gem(cr, cx + orbit * std::cos(a), cy + orbit * std::sin(a), 5.2, tile_base_colours[i]);
    }
    star_path(cr, cx, cy, 9.5, 3.8, 4, 0);
    ink_and_fill(cr, 2, cy - 9, cy + 9, gold_light, gold);
    place_sprite(sheet, d.surface, {r.x, r.y}, {&game_picture, side_ornament_at, {}});
    finish_drawing(d);
}

// --- the finale's traveller, walking to the left with a lantern ---------------

constexpr rgb cloak{34, 70, 86};
constexpr rgb cloak_dark{16, 34, 46};
constexpr rgb lantern_light{255, 214, 120};
// The moonlit outline: pale blue on the side towards the moon, a little
// dimmer away from it, both well above anything in the night behind.
constexpr rgb rim_lit{196, 222, 236};
constexpr rgb rim_shade{150, 178, 200};

static void path_of(cairo_t *cr, std::initializer_list<double> xy)
{
    cairo_new_path(cr);
    const double *v = xy.begin();
    cairo_move_to(cr, v[0], v[1]);
    for (size_t i = 2; i + 6 <= xy.size(); i += 6)
        cairo_curve_to(cr, v[i], v[i + 1], v[i + 2], v[i + 3], v[i + 4], v[i + 5]);
    cairo_close_path(cr);
}

static void draw_legs(cairo_t *cr)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The far leg behind, the near leg striding forward (to the left).
    const double legs[2][4] = {{56, 84, 64, 101}, {48, 84, 36, 100}};
    for (const auto &l : legs) {
        cairo_move_to(cr, l[0], l[1]);
        cairo_line_to(cr, l[2], l[3]);
        inked_line(cr, 7.5, 5, brown_dark);
    }
    for (double fx : {32.0, 60.0}) {
        rounded_rectangle(cr, fx - 1, 98.5, 10, 5, 2);
        ink_and_fill(cr, 2.4, 98, 104, brown, brown_dark);
    }
}

static void draw_staff(cairo_t *cr)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 74, 22);
    cairo_line_to(cr, 80, 103);
    inked_line(cr, 5, 2.6, brown_light);
}

static void draw_cloak(cairo_t *cr)
{
    path_of(cr, {50, 20, 40, 30, 34, 60, 28, 90, 44, 94, 62, 94, 76, 90, 72, 60, 68, 36, 66, 24, 60, 18, 50, 20});
    ink_and_fill(cr, 2.4, 20, 94, shade(cloak, 1.12), cloak_dark);
    // Folds, and light from the lantern along the front edge.
    cairo_set_line_width(cr, 1.2);
    set_colour(cr, cloak_dark, 0.9);
    cairo_move_to(cr, 52, 44);
    cairo_curve_to(cr, 50, 60, 48, 76, 46, 92);
    cairo_move_to(cr, 62, 46);
    cairo_curve_to(cr, 64, 62, 66, 78, 68, 91);
    cairo_stroke(cr);
    set_colour(cr, mix(cloak, lantern_light, 0.45), 0.9);
    cairo_set_line_width(cr, 1.6);
    cairo_move_to(cr, 42, 32);
    cairo_curve_to(cr, 37, 50, 33, 70, 30, 88);
    cairo_stroke(cr);
}

static void draw_hood(cairo_t *cr)
{
    // A cowl, its tip drooping down the back.
    path_of(cr, {44, 4, 35, 7, 33, 20, 38, 28, 48, 33, 60, 32, 66, 28, 72, 32, 78, 36, 74, 26, 70, 12, 60, 2, 44, 4});
    ink_and_fill(cr, 2.4, 3, 34, shade(cloak, 1.2), cloak_dark);
    // The face in the hood's opening, lit warm from the lantern below.
    path_of(cr, {38, 11, 35, 16, 37, 24, 43, 26, 47, 22, 47, 13, 43, 9, 38, 11});
    set_colour(cr, cloak_dark);
    cairo_fill(cr);
    path_of(cr, {38, 14, 36, 18, 37, 22, 41, 24, 43, 20, 43, 15, 41, 12, 38, 14});
    fill_vertical(cr, 13, 24, {120, 92, 70}, {206, 156, 104});
    cairo_new_path(cr);
}

// The far arm, holding the staff.
static void draw_back_arm(cairo_t *cr)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 62, 36);
    cairo_curve_to(cr, 66, 42, 70, 46, 74, 47);
    inked_line(cr, 7.5, 5, cloak_dark);
    cairo_arc(cr, 75.5, 47, 2.6, 0, 2 * M_PI);
    set_colour(cr, ink);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke_preserve(cr);
    set_colour(cr, {170, 126, 90});
    cairo_fill(cr);
}

static void draw_belt(cairo_t *cr)
{
    cairo_move_to(cr, 37, 57);
    cairo_curve_to(cr, 48, 60, 60, 60, 72, 56);
    inked_line(cr, 4.5, 2.5, brown);
    rounded_rectangle(cr, 50, 56.5, 5, 4, 1);
    set_colour(cr, gold);
    cairo_fill(cr);
}

static void draw_lantern(cairo_t *cr)
{
    // The arm reaching forward.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 46, 36);
    cairo_curve_to(cr, 38, 42, 30, 46, 24, 47);
    inked_line(cr, 8, 5.5, cloak);
    // The handle and the lantern hanging from the hand.
    cairo_set_line_width(cr, 1.4);
    set_colour(cr, ink);
    cairo_arc(cr, 20, 52, 4, M_PI, 2 * M_PI);
    cairo_stroke(cr);
    glow(cr, 20, 62, 12, lantern_light, 0.6);
    rounded_rectangle(cr, 14.5, 53.5, 11, 15, 2);
    set_colour(cr, ink);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke_preserve(cr);
    cairo_pattern_t *p = cairo_pattern_create_radial(20, 61, 1, 20, 61, 8);
    add_stop(p, 0, {255, 250, 220});
    add_stop(p, 0.5, lantern_light);
    add_stop(p, 1, gold);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    set_colour(cr, brown_dark);
    cairo_rectangle(cr, 13.5, 52.5, 13, 2.5);
    cairo_rectangle(cr, 13.5, 67.5, 13, 2.5);
    cairo_rectangle(cr, 19.3, 54, 1.4, 14);
    cairo_fill(cr);
}

// Moonlight catches the traveller's outline, so the figure reads against
// the night: every pixel on the edge of the silhouette takes the rim colour,
// brighter on the side towards the moon, and an ink line runs just inside
// it, so that the figure also reads in front of a lit window or a star.
static void add_rim_light(picture &sheet, const region &r)
{
    auto outside = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= r.w || y >= r.h)
            return true;
        const rgb c = pixel_at(sheet, r.x + x, r.y + y);
        return c.r == mask_colour.r && c.g == mask_colour.g && c.b == mask_colour.b;
    };
    std::vector<int> depth(size_t(r.w * r.h), 0);  // 1: on the edge, 2: one pixel in
    for (int ring = 1; ring <= 2; ++ring)
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x) {
                auto beyond = [&](int nx, int ny) {
                    return outside(nx, ny) || (ring == 2 && depth[size_t(ny * r.w + nx)] == 1);
                };
                if (!outside(x, y) && depth[size_t(y * r.w + x)] == 0 &&
                    (beyond(x - 1, y) || beyond(x + 1, y) || beyond(x, y - 1) || beyond(x, y + 1)))
                    depth[size_t(y * r.w + x)] = ring == 1 ? 1 : -2;
            }
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            const int d = depth[size_t(y * r.w + x)];
            if (d == 1)
                put_pixel(sheet, r.x + x, r.y + y, outside(x - 1, y) || outside(x, y - 1) ? rim_lit : rim_shade);
            else if (d == -2)
                put_pixel(sheet, r.x + x, r.y + y, ink);
        }
}

void draw_finale_figure(picture &sheet)
{
    const region &r = finale_figure_sprite;
    drawing d = start_drawing(r.w, r.h);
    cairo_t *cr = d.cr;
    draw_staff(cr);
    draw_legs(cr);
    draw_cloak(cr);
    draw_belt(cr);
    draw_back_arm(cr);
    draw_hood(cr);
    draw_lantern(cr);
    place_sprite(sheet, d.surface, {r.x, r.y}, {nullptr, {}, {20, 26, 42}});
    finish_drawing(d);
    add_rim_light(sheet, r);
}
