// SPDX-License-Identifier: MIT
// The art's shared palette and drawing helpers: one night world of deep
// blues and slate with teal and gold accents and warm browns, lit from the
// top left.
#pragma once

#include <cairo.h>

#include <cstdint>

#include "board/layout.h"

// --- palette ------------------------------------------------------------------

constexpr rgb night_deep{7, 10, 20};
constexpr rgb slate_dark{22, 28, 42};
constexpr rgb slate{38, 47, 66};
constexpr rgb slate_light{66, 78, 102};
constexpr rgb teal_dark{14, 62, 66};
constexpr rgb teal{52, 140, 140};
constexpr rgb teal_light{120, 196, 190};
constexpr rgb gold_dark{122, 88, 22};
constexpr rgb gold{214, 170, 64};
constexpr rgb gold_light{250, 226, 140};
constexpr rgb brown_dark{44, 30, 26};
constexpr rgb brown{92, 64, 46};
constexpr rgb brown_light{150, 110, 74};
constexpr rgb ivory{240, 232, 208};
constexpr rgb ink{6, 8, 14};  // outlines

// The six tile colours, apart in lightness as well as hue so that players
// with red-green colour blindness can tell them apart: blue, gold,
// vermillion, sky, rose, sea green. The deep green and the bright
// vermillion keep far apart in lightness.
constexpr rgb tile_base_colours[tile_colours] = {{30, 92, 178},   {236, 190, 64},  {226, 100, 40},
                                                 {110, 190, 232}, {232, 150, 196}, {16, 120, 92}};

// --- seeded noise -----------------------------------------------------------

// A small deterministic generator (splitmix64): the same seed gives the same
// picture on every run.
struct random_stream
{
    std::uint64_t state;
};

std::uint64_t next_bits(random_stream &s);
double next_unit(random_stream &s);  // [0, 1)
double next_between(random_stream &s, double lo, double hi);

// --- colours ----------------------------------------------------------------

rgb mix(rgb a, rgb b, double t);  // t = 0 gives a, 1 gives b
rgb shade(rgb c, double factor);  // < 1 darker, > 1 lighter (towards white)

void set_colour(cairo_t *cr, rgb c, double alpha = 1.0);
void add_stop(cairo_pattern_t *p, double offset, rgb c, double alpha = 1.0);

// --- shapes -----------------------------------------------------------------

void rounded_rectangle(cairo_t *cr, double x, double y, double w, double h, double r);
// A rounded recess filled with `inside`: shade on its upper-left wall, a rim
// of light along the lower right.
void recess(cairo_t *cr, double x, double y, double w, double h, double r, rgb inside);
void star_path(cairo_t *cr, double cx, double cy, double outer, double inner, int points, double turn);
void diamond_path(cairo_t *cr, double cx, double cy, double rx, double ry);

// Fills the current path with a vertical gradient from top to bottom
// colour over the given span, keeping the path.
void fill_vertical(cairo_t *cr, double y0, double y1, rgb top, rgb bottom);

// Outlines the current path in ink, fills it with a vertical gradient over
// y0..y1 and clears the path: the look of every drawn shape.
void ink_and_fill(cairo_t *cr, double line_width, double y0, double y1, rgb top, rgb bottom);
// Strokes the current path twice, wide in ink and narrower in a colour: a
// line with an outline.
void inked_line(cairo_t *cr, double width, double inner_width, rgb colour);

// A soft round glow of a colour, fading to nothing at the radius.
void glow(cairo_t *cr, double cx, double cy, double radius, rgb c, double alpha);

// Type: an outlined word set in a face, its left end at x and its baseline
// at y, filled with a vertical gradient.
struct word_style
{
    cairo_font_face_t *face;
    double size;
    rgb top, bottom;   // fill
    rgb outline;
    double outline_width;
    double tracking;   // extra space between letters
};

double word_width(cairo_t *cr, const word_style &s, const char *text);
void draw_word(cairo_t *cr, const word_style &s, const char *text, double x, double baseline);
// Centred on cx, the baseline placed so that the capitals are centred on cy.
void draw_word_centred(cairo_t *cr, const word_style &s, const char *text, double cx, double cy);
