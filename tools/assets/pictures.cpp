// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cmath>

#include "assets.h"
#include "resources/levels.h"
#include "scenery.h"
#include "screens/finale.h"
#include "screens/title.h"

// --- title picture --------------------------------------------------------------

// Where the title screens print: the title and rules lines fill most of the
// middle, "DALEJ" sits below them. The scene keeps these dark; its bright
// things (moon, lit windows, rim light) stay around the edges.
static const box rules_box{rules_lines_at.x - 8.0, rules_lines_at.y - 6.0, rules_lines_right + 8.0,
                           rules_lines_at.y + double(rules_line_step) * rules_line_count + 6};
static const box continue_box{continue_frame_top_left.x - 10.0, continue_label_y - 8.0,
                              continue_frame_bottom_right.x + 10.0, continue_frame_bottom_right.y + 8.0};

static void title_sky(cairo_t *cr, random_stream &rnd)
{
    cairo_rectangle(cr, 0, 0, screen_width, screen_height);
    cairo_pattern_t *p = cairo_pattern_create_linear(0, 0, 0, screen_height);
    add_stop(p, 0, {4, 6, 15});
    add_stop(p, 0.45, {9, 13, 28});
    add_stop(p, 0.75, {20, 27, 50});
    add_stop(p, 1, {24, 32, 56});
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    draw_aurora(cr, rnd, {0, 10, screen_width, 230}, 0.07);
    scatter_stars(cr, rnd, {{0, 0, screen_width, 470}, 340, {rules_box}, {continue_box}, 0.2});
    draw_moon(cr, 66, 60, 27, 0.15);
}

// Two ranges of mountains, lit from the moon at the top left, and the near
// hills in front of them.
static void title_mountains(cairo_t *cr, random_stream &rnd)
{
    const mountain_colours far{{30, 40, 68}, {20, 27, 48}, {44, 56, 82}, {32, 42, 66}, 0.22};
    draw_peaks(cr, rnd,
               {{150, 362, 170, 150}, {330, 392, 120, 140}, {520, 350, 170, 160}, {700, 372, 140, 170},
                {430, 410, 90, 110}, {40, 400, 120, 110}},
               500, far);
    const mountain_colours near{{20, 27, 46}, {13, 18, 32}, {}, {}, 0};
    draw_peaks(cr, rnd,
               {{90, 430, 160, 120}, {260, 446, 110, 150}, {610, 436, 150, 130}, {770, 420, 120, 140},
                {400, 452, 200, 150}},
               540, near);
}

static void title_shore(cairo_t *cr, random_stream &rnd)
{
    auto hills = [](double x) { return 532 + 8 * std::sin(x / 110 + 1) + (x > 640 ? (x - 640) * -0.12 : 0); };
    auto no_rim = [](double) { return 0.0; };
    draw_ridge(cr, rnd, {{0, 490, screen_width, screen_height}, hills, 2, {11, 15, 27}, {7, 9, 17}, {}, no_rim});
    town t{{{676, 14, 470, 14}, {694, 20, 452, 24}, {718, 12, 476, 12}, {734, 18, 460, 18}, {756, 12, 482, 10},
            {770, 16, 468, 16}},
           540,
           {7, 9, 18},
           {continue_box}};
    draw_town(cr, rnd, t);
    // The lake below, with the moon's path of light across it.
    cairo_rectangle(cr, 0, 556, screen_width, screen_height - 556);
    fill_vertical(cr, 556, screen_height, {16, 22, 40}, {8, 11, 21});
    cairo_new_path(cr);
    for (int i = 0; i < 30; ++i) {
        double y = 558 + i * 1.4;
        double w = 10 + 34 * next_unit(rnd) * (1 - i / 34.0);
        set_colour(cr, {210, 212, 230}, 0.2 * (1 - i / 34.0));
        cairo_rectangle(cr, 66 - w / 2 + next_between(rnd, -5, 5), y, w, 1);
        cairo_fill(cr);
    }
    for (int i = 0; i < 40; ++i) {
        set_colour(cr, {120, 140, 180}, 0.06);
        const double x = next_between(rnd, 0, screen_width), y = next_between(rnd, 560, screen_height);
        cairo_rectangle(cr, x, y, next_between(rnd, 10, 60), 1);
        cairo_fill(cr);
    }
}

picture draw_title_picture()
{
    drawing d = start_drawing(screen_width, screen_height);
    random_stream rnd{0x6B65736D6F7261ull};
    title_sky(d.cr, rnd);
    title_mountains(d.cr, rnd);
    title_shore(d.cr, rnd);
    vignette(d.cr, screen_width, screen_height, 0.3);
    picture p = picture_from_surface(d.surface);
    finish_drawing(d);
    dither_for_16_bit(p, {0, 0, p.width, p.height});
    return p;
}

// --- game background --------------------------------------------------------------

constexpr rgb panel_top{19, 25, 41};
constexpr rgb panel_bottom{12, 16, 28};
constexpr rgb well{6, 9, 17};

// A small engraved diamond: a groove in shade along its upper left, a lit
// edge along its lower right.
static void engraved_diamond(cairo_t *cr, double cx, double cy, double r)
{
    diamond_path(cr, cx + 0.5, cy + 0.5, r, r);
    set_colour(cr, slate_light, 0.55);
    cairo_fill(cr);
    diamond_path(cr, cx, cy, r, r);
    set_colour(cr, ink);
    cairo_fill(cr);
    diamond_path(cr, cx, cy, r - 1.2, r - 1.2);
    set_colour(cr, slate_dark);
    cairo_fill(cr);
}

// The plate's right rim stands clear of "SPEED" and of the goal's well.
constexpr int speed_plate_right = 64;
constexpr int goal_well_left = 64;

static void speed_plate(cairo_t *cr)
{
    const region &b = speed_button_sprite;
    const int x = speed_button_at.x, y = speed_button_at.y;
    const int left = speed_label_at.x - 8, top = speed_label_at.y - 6;
    recess(cr, left, top, speed_plate_right - left, y + b.h + 11 - top, 6, well);
    // The button's socket: an outline round it and its shade to the lower
    // right, as the button itself keeps a plain face up to its right edge.
    set_colour(cr, ink);
    cairo_rectangle(cr, x - 1, y - 1, b.w + 2, b.h + 2);
    cairo_fill(cr);
    set_colour(cr, {0, 30, 34});
    cairo_rectangle(cr, x + b.w, y + 1, 1, b.h);
    cairo_fill(cr);
    set_colour(cr, {2, 4, 8}, 0.8);
    cairo_rectangle(cr, x + b.w + 1, y + 2, 1, b.h + 1);
    cairo_rectangle(cr, x + 1, y + b.h + 1, b.w + 1, 1);
    cairo_fill(cr);
    // Seen empty (the finale shows the picture bare) the socket holds a
    // bevelled seat with the game's diamond.
    rounded_rectangle(cr, x + 2.5, y + 2.5, b.w - 5, b.h - 5, 3);
    set_colour(cr, teal_dark, 0.5);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    engraved_diamond(cr, x + b.w / 2.0, y + b.h / 2.0, 6);
}

// The goal's well, with a pocket below it for the count of cells still
// wrong; the pocket ends a few rows above the board's frame. Empty, the well
// shows the board's lattice engraved, the pocket a pair of studs.
static void goal_panel(cairo_t *cr)
{
    const region &c = count_area;
    const double pocket_top = thumb_y + thumb_height, pocket_bottom = c.y + c.h - 9;
    const double right = thumb_x + thumb_width + 8.5;
    cairo_new_path(cr);
    rounded_rectangle(cr, goal_well_left + 1.5, thumb_y - 8.5, right - goal_well_left - 1.5, thumb_height + 16, 6);
    rounded_rectangle(cr, c.x - 4.5, pocket_top, c.w + 9, pocket_bottom - pocket_top, 6);
    set_colour(cr, ink);
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    set_colour(cr, well);
    cairo_fill(cr);
    cairo_new_path(cr);
    rounded_rectangle(cr, c.x - 2.5, pocket_top + 4, c.w + 5, pocket_bottom - pocket_top - 8, 5);
    set_colour(cr, slate, 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    for (int j = 0; j < board_rows; ++j)
        for (int i = 0; i < board_columns; ++i) {
            const double x = thumb_x + thumb_cell * i + 2, y = thumb_y + thumb_cell * j + 2;
            rounded_rectangle(cr, x + 0.5, y + 0.5, thumb_cell - 4, thumb_cell - 4, 3);
            set_colour(cr, slate_dark, 0.8);
            cairo_fill(cr);
            rounded_rectangle(cr, x + 1, y + 1, thumb_cell - 4, thumb_cell - 4, 3);
            set_colour(cr, slate, 0.35);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
    const double stud_y = pocket_bottom - 8;
    engraved_diamond(cr, c.x + 1.5, stud_y, 3.5);
    engraved_diamond(cr, c.x + c.w - 1.5, stud_y, 3.5);
}

// The channel for the level numbers and the markers; empty, it shows a
// rail with a seat for each level and a stud between the groups.
static void level_channel(cairo_t *cr)
{
    const region &s = level_number_strip;
    recess(cr, s.x - 6, s.y - 4, s.w + 12, s.h + marker_box_sprite.h + 10, 7, well);
    const double rail_y = marker_point(1).y + 0.5;
    const double x0 = marker_point(1).x - 8, x1 = marker_point(level_count).x + 8;
    set_colour(cr, slate_dark);
    cairo_rectangle(cr, x0, rail_y - 1.5, x1 - x0, 3);
    cairo_fill(cr);
    set_colour(cr, slate, 0.5);
    cairo_rectangle(cr, x0, rail_y + 1.5, x1 - x0, 1);
    cairo_fill(cr);
    for (int m = 1; m <= level_count; ++m)
        engraved_diamond(cr, marker_point(m).x + 0.5, rail_y, 4.5);
    for (int g = 1; g < group_count; ++g) {
        const double x = (marker_point(g * levels_per_group).x + marker_point(g * levels_per_group + 1).x) / 2.0 + 0.5;
        cairo_rectangle(cr, x - 1, rail_y - 6, 2, 12);
        set_colour(cr, slate_light, 0.5);
        cairo_fill(cr);
    }
}

// The board's frame: a bronze moulding lit from the top left, one pixel
// clear of the board so the level-complete frame has its own line.
static void board_frame(cairo_t *cr)
{
    const double x0 = board_x - 9, y0 = board_y - 9;
    const double w = board_width + 19, h = board_height + 19;
    set_colour(cr, {2, 3, 6}, 0.7);
    cairo_rectangle(cr, x0 + 2, y0 + 3, w, h);
    cairo_fill(cr);
    cairo_rectangle(cr, x0, y0, w, h);
    set_colour(cr, ink);
    cairo_fill(cr);
    cairo_pattern_t *p = cairo_pattern_create_linear(x0, y0, x0 + w, y0 + h);
    add_stop(p, 0, {112, 86, 58});
    add_stop(p, 0.5, {70, 54, 42});
    add_stop(p, 1, {40, 30, 28});
    cairo_set_source(cr, p);
    cairo_rectangle(cr, x0 + 1, y0 + 1, w - 2, h - 2);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    set_colour(cr, {150, 118, 80}, 0.8);
    cairo_rectangle(cr, x0 + 1, y0 + 1, w - 2, 1);
    cairo_rectangle(cr, x0 + 1, y0 + 1, 1, h - 2);
    cairo_fill(cr);
    set_colour(cr, ink);
    cairo_rectangle(cr, board_x - 3, board_y - 3, board_width + 7, board_height + 7);
    cairo_fill(cr);
}

// Dark shrubs dotted over the meadow below the road.
static void meadow_bushes(cairo_t *cr, random_stream &rnd, double x0, double x1, double y0, double y1)
{
    for (int i = 0; i < 14; ++i) {
        const double x = next_between(rnd, x0, x1), y = next_between(rnd, y0, y1 - 8);
        const double r = next_between(rnd, 5, 11) * (0.6 + 0.6 * (y - y0) / (y1 - y0));
        for (int k = 0; k < 4; ++k) {
            const double bx = x + (k - 1.5) * r * 0.8, by = y - (k % 2) * r * 0.5;
            const double br = r * next_between(rnd, 0.7, 1.0);
            cairo_pattern_t *p = cairo_pattern_create_radial(bx - br * 0.4, by - br * 0.5, br * 0.1, bx, by, br);
            add_stop(p, 0, {26, 44, 42});
            add_stop(p, 1, {8, 14, 16});
            cairo_set_source(cr, p);
            cairo_arc(cr, bx, by, br, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
    }
}

// Behind the board, seen only in the finale: the night road home to the
// towers of the town, under the moon.
static void finale_sky(cairo_t *cr, random_stream &rnd, const box &b)
{
    cairo_pattern_t *sky = cairo_pattern_create_linear(0, b.y0, 0, 460);
    add_stop(sky, 0, {6, 9, 20});
    add_stop(sky, 0.45, {10, 15, 31});
    add_stop(sky, 1, {30, 40, 68});
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    // The caption and the Esc hint come up here: no stars behind them.
    const box caption{finale_caption_at.x - 20.0, finale_caption_at.y - 10.0, finale_caption_at.x + 200.0,
                      esc_hint_at.y + 24.0};
    draw_aurora(cr, rnd, {b.x0, b.y0 + 10, b.x1, 330}, 0.05);
    scatter_stars(cr, rnd, {{b.x0, b.y0, b.x1, 420}, 180, {}, {caption}, 1});
    draw_moon(cr, 150, 222, 18, 0.14);
}

static void finale_land(cairo_t *cr, random_stream &rnd, const box &b)
{
    const mountain_colours far{{36, 47, 78}, {24, 32, 56}, {64, 78, 110}, {44, 56, 86}, 0.2};
    draw_peaks(cr, rnd,
               {{300, 330, 150, 130}, {520, 312, 170, 150}, {700, 340, 130, 120}, {420, 356, 90, 100},
                {110, 352, 120, 110}},
               430, far);
    const mountain_colours near{{22, 29, 48}, {15, 20, 34}, {}, {}, 0};
    draw_peaks(cr, rnd, {{220, 392, 130, 120}, {620, 384, 150, 140}, {420, 404, 110, 110}}, 450, near);
    town t{{{66, 14, 392, 14}, {84, 20, 372, 24}, {108, 12, 398, 12}, {124, 18, 382, 18}, {146, 12, 404, 10}},
           452,
           {9, 12, 22},
           {}};
    draw_town(cr, rnd, t);
    auto hills = [](double x) { return 444 + 5 * std::sin(x / 70 + 2); };
    auto no_rim = [](double) { return 0.0; };
    draw_ridge(cr, rnd, {{b.x0, 420, b.x1, b.y1}, hills, 2, {14, 19, 32}, {11, 15, 26}, {}, no_rim});
}

// The road the traveller walks, and the meadow below it.
static void finale_road(cairo_t *cr, random_stream &rnd, const box &b)
{
    const double road = crossing_band_y + finale_figure_sprite.h - 3;
    cairo_rectangle(cr, b.x0, road - 8, b.x1 - b.x0, 14);
    fill_vertical(cr, road - 8, road + 6, {40, 38, 44}, {56, 48, 44});
    cairo_new_path(cr);
    set_colour(cr, {84, 80, 86}, 0.5);
    cairo_rectangle(cr, b.x0, road - 8, b.x1 - b.x0, 1);
    cairo_fill(cr);
    cairo_rectangle(cr, b.x0, road + 6, b.x1 - b.x0, b.y1 - road - 6);
    fill_vertical(cr, road + 6, b.y1, {14, 24, 26}, {6, 9, 13});
    cairo_new_path(cr);
    meadow_bushes(cr, rnd, b.x0, b.x1, road + 24, b.y1);
}

static void finale_scene(cairo_t *cr, random_stream &rnd)
{
    const box b{double(board_x), double(board_y), closing_column_x + 1.0, closing_row_y + 1.0};
    cairo_save(cr);
    cairo_rectangle(cr, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
    cairo_clip(cr);
    finale_sky(cr, rnd, b);
    finale_land(cr, rnd, b);
    finale_road(cr, rnd, b);
    cairo_restore(cr);
}

// The one divider of the top bar: a teal hairline from the rosette along
// under the heading, the gold diamond beneath the heading's middle.
static void header_link(cairo_t *cr)
{
    const double y = heading_at.y + heading_rule_y;
    const double x0 = side_ornament_at.x + side_ornament_sprite.w + 6;
    const double x1 = heading_at.x + heading_sprite.w - 14;
    const double cx = heading_at.x + heading_sprite.w / 2.0;
    cairo_pattern_t *p = cairo_pattern_create_linear(x0, 0, x1, 0);
    add_stop(p, 0, teal, 0);
    add_stop(p, 0.15, teal, 0.7);
    add_stop(p, 0.6, teal_light, 0.9);
    add_stop(p, 0.85, teal_light, 0.9);
    add_stop(p, 1, teal, 0);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, x0, y - 0.5, x1 - x0, 1);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (double dx : {-30.0, 30.0}) {
        diamond_path(cr, cx + dx, y, 3, 3);
        ink_and_fill(cr, 2, y - 3, y + 3, teal_light, teal_light);
    }
    diamond_path(cr, cx, y, 7, 6);
    ink_and_fill(cr, 2.4, y - 6, y + 6, gold_light, gold);
}

// Studs on the frame's corners.
static void frame_studs(cairo_t *cr)
{
    const double x0 = board_x - 5.5, y0 = board_y - 5.5;
    const double x1 = closing_column_x + 5.5, y1 = closing_row_y + 5.5;
    for (double x : {x0, x1})
        for (double y : {y0, y1}) {
            diamond_path(cr, x, y, 5, 5);
            ink_and_fill(cr, 1.5, y - 5, y + 5, gold_light, gold_dark);
        }
}

picture draw_game_picture()
{
    drawing d = start_drawing(screen_width, screen_height);
    cairo_t *cr = d.cr;
    random_stream rnd{0x7461626C6Full};
    cairo_rectangle(cr, 0, 0, screen_width, screen_height);
    fill_vertical(cr, 0, screen_height, panel_top, panel_bottom);
    cairo_new_path(cr);
    speed_plate(cr);
    goal_panel(cr);
    level_channel(cr);
    board_frame(cr);
    frame_studs(cr);
    header_link(cr);
    finale_scene(cr, rnd);
    picture p = picture_from_surface(d.surface);
    finish_drawing(d);
    dither_for_16_bit(p, {0, 0, p.width, p.height});
    return p;
}

// --- finale picture ---------------------------------------------------------------

// The foreground strip: a low dry-stone wall with grass along the road. It
// keeps to the strip's lower rows, so the traveller walking behind it shows
// from the head down to the knees.
constexpr int wall_top = 80;  // in strip rows

static void stone(cairo_t *cr, random_stream &rnd, double x, double y, double w, double h)
{
    rgb c = mix({58, 56, 62}, {80, 68, 58}, next_unit(rnd));
    rounded_rectangle(cr, x + 0.5, y, w - 1.5, h, 3.5);
    set_colour(cr, ink);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke_preserve(cr);
    cairo_pattern_t *p = cairo_pattern_create_linear(x, y, x + w * 0.4, y + h);
    add_stop(p, 0, shade(c, 1.25));
    add_stop(p, 1, shade(c, 0.6));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A coping of long flat slabs over two courses of smaller stones.
static void wall_stones(cairo_t *cr, random_stream &rnd, double width, double height)
{
    for (double x = -next_between(rnd, 0, 30); x < width;) {
        double w = next_between(rnd, 34, 52);
        stone(cr, rnd, x, wall_top + next_between(rnd, -1, 1), w, 9);
        x += w;
    }
    for (double row = wall_top + 10; row < height; row += 12) {
        for (double x = -next_between(rnd, 0, 20); x < width;) {
            const double w = next_between(rnd, 18, 32), y = row + next_between(rnd, -1, 1);
            stone(cr, rnd, x, y, w, next_between(rnd, 10, 12));
            x += w;
        }
    }
}

static void grass(cairo_t *cr, random_stream &rnd, double width, double base, int count, double tall)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < count; ++i) {
        double x = next_between(rnd, -4, width + 4);
        double h = next_between(rnd, 0.4, 1.0) * tall;
        double lean = next_between(rnd, -0.5, 0.5) * h;
        double y = base + next_between(rnd, -2, 3);
        rgb blade = mix({22, 48, 40}, {52, 92, 66}, next_unit(rnd));
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x, y - h * 0.5, x + lean * 0.5, y - h * 0.8, x + lean, y - h);
        inked_line(cr, 2.6, 1.3, blade);
    }
}

static void flowers(cairo_t *cr, random_stream &rnd, double width, double base)
{
    for (int i = 0; i < 16; ++i) {
        double x = next_between(rnd, 4, width - 4), y = base + next_between(rnd, -12, 6);
        rgb c = next_unit(rnd) < 0.5 ? gold_light : teal_light;
        set_colour(cr, ink);
        cairo_arc(cr, x, y, 2.2, 0, 2 * M_PI);
        cairo_fill(cr);
        set_colour(cr, c);
        cairo_arc(cr, x, y, 1.3, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

// Where the strip lands on the frame's sides and the margins beyond them it
// is a copy of the game background, so the traveller comes out from behind
// the right side of the frame and goes behind the left one.
static void cover_frame_sides(picture &strip, const picture &game_picture)
{
    for (int y = 0; y < crossing_band_height; ++y)
        for (int x = 0; x < screen_width; ++x) {
            const int sx = x + foreground_strip_at.x;
            const bool on_side = sx < board_x || (sx >= closing_column_x && sx < screen_width);
            if (on_side)
                put_pixel(strip, x, y, pixel_at(game_picture, sx, y + foreground_strip_at.y));
        }
}

picture draw_finale_picture(const picture &game_picture)
{
    const int strip_height = crossing_band_height;
    picture p = make_picture(screen_width, screen_height, panel_bottom);
    drawing d = start_drawing(screen_width, strip_height);
    random_stream rnd{0x6D7572ull};
    grass(d.cr, rnd, screen_width, wall_top + 3, 90, 9);
    wall_stones(d.cr, rnd, screen_width, strip_height);
    grass(d.cr, rnd, screen_width, strip_height + 2, 220, 15);
    flowers(d.cr, rnd, screen_width, strip_height - 5);
    place_sprite(p, d.surface, {0, 0}, {&game_picture, foreground_strip_at, {}});
    finish_drawing(d);
    dither_for_16_bit(p, {0, 0, p.width, p.height});
    cover_frame_sides(p, game_picture);
    return p;
}
