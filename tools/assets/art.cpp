// SPDX-License-Identifier: MIT
#include "art.h"

#include "resources/utf8.h"

#include <algorithm>
#include <cmath>
#include <string>

// Gives the asset tools repeatable random numbers, colour arithmetic, cairo shapes and outlined
// words. All random values come from the state the caller passes in, so the same start gives the
// same sequence. The star, diamond and rounded rectangle only lay down a path, which the caller
// then paints, for example with ink_and_fill. Words are measured and drawn with the same font
// settings and tracking, which is what lets draw_word_centred place them from their measured
// width.
std::uint64_t next_bits(random_stream &s)
{
    std::uint64_t z = (s.state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double next_unit(random_stream &s)
{
    // The upper 53 bits fill a double's precision exactly, so the result runs from 0 up to but not
    // including 1.
    return double(next_bits(s) >> 11) * 0x1.0p-53;
}

double next_between(random_stream &s, double lo, double hi)
{
    return lo + (hi - lo) * next_unit(s);
}

static int channel(double v)
{
    return std::clamp(static_cast<int>(std::lround(v)), 0, 255);
}

rgb mix(rgb a, rgb b, double t)
{
    return {channel(a.r + (b.r - a.r) * t), channel(a.g + (b.g - a.g) * t), channel(a.b + (b.b - a.b) * t)};
}

rgb shade(rgb c, double factor)
{
    // Up to 1 the factor darkens, above it the excess is the share of white: a channel of 100
    // becomes 50 at 0.5 and 178 at 1.5.
    if (factor <= 1.0)
        return {channel(c.r * factor), channel(c.g * factor), channel(c.b * factor)};
    return mix(c, {255, 255, 255}, factor - 1.0);
}

void set_colour(cairo_t *cr, rgb c, double alpha)
{
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

void add_stop(cairo_pattern_t *p, double offset, rgb c, double alpha)
{
    cairo_pattern_add_color_stop_rgba(p, offset, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

void rounded_rectangle(cairo_t *cr, double x, double y, double w, double h, double r)
{
    // Without a new sub-path, cairo would draw a line from the current point to the first arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void recess(cairo_t *cr, double x, double y, double w, double h, double r, rgb inside)
{
    // Half a pixel inwards, the rim one unit wide covers whole pixels: with x at 10 its line runs
    // at 10.5 and fills 10 to 11.
    rounded_rectangle(cr, x + 0.5, y + 0.5, w - 1, h - 1, r);
    set_colour(cr, inside);
    cairo_fill_preserve(cr);
    cairo_pattern_t *rim = cairo_pattern_create_linear(x, y, x + w, y + h);
    add_stop(rim, 0, ink);
    add_stop(rim, 0.5, slate_dark);
    add_stop(rim, 1, slate_light);
    cairo_set_source(cr, rim);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_pattern_destroy(rim);
}

void star_path(cairo_t *cr, double cx, double cy, double outer, double inner, int points, double turn)
{
    cairo_new_sub_path(cr);
    for (int i = 0; i < 2 * points; ++i) {
        // Corners alternate between the two radii, half a point apart: five points make ten
        // corners, 36 degrees each. With no turn the first points straight up.
        double a = turn + M_PI * i / points - M_PI / 2;
        double r = i % 2 ? inner : outer;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void diamond_path(cairo_t *cr, double cx, double cy, double rx, double ry)
{
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - ry);
    cairo_line_to(cr, cx + rx, cy);
    cairo_line_to(cr, cx, cy + ry);
    cairo_line_to(cr, cx - rx, cy);
    cairo_close_path(cr);
}

void fill_vertical(cairo_t *cr, double y0, double y1, rgb top, rgb bottom)
{
    cairo_pattern_t *p = cairo_pattern_create_linear(0, y0, 0, y1);
    add_stop(p, 0, top);
    add_stop(p, 1, bottom);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

void ink_and_fill(cairo_t *cr, double line_width, double y0, double y1, rgb top, rgb bottom)
{
    set_colour(cr, ink);
    cairo_set_line_width(cr, line_width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The line lies half inside the shape and the fill then covers that half, so only half of
    // line_width stays visible.
    cairo_stroke_preserve(cr);
    fill_vertical(cr, y0, y1, top, bottom);
    cairo_new_path(cr);
}

void inked_line(cairo_t *cr, double width, double inner_width, rgb colour)
{
    set_colour(cr, ink);
    cairo_set_line_width(cr, width);
    // The path is kept for the narrower second stroke. Widths of 5 and 3 leave an edge of 1 on
    // either side.
    cairo_stroke_preserve(cr);
    set_colour(cr, colour);
    cairo_set_line_width(cr, inner_width);
    cairo_stroke(cr);
}

void glow(cairo_t *cr, double cx, double cy, double radius, rgb c, double alpha)
{
    cairo_pattern_t *p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    add_stop(p, 0, c, alpha);
    add_stop(p, 0.35, c, alpha * 0.45);
    add_stop(p, 1, c, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

static void use_style(cairo_t *cr, const word_style &s)
{
    cairo_set_font_face(cr, s.face);
    cairo_set_font_size(cr, s.size);
    cairo_font_options_t *o = cairo_font_options_create();
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    // Keeps the advances fractional; rounded to whole pixels, they would space the letters
    // unevenly.
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
}

double word_width(cairo_t *cr, const word_style &s, const char *text)
{
    use_style(cr, s);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    std::u32string letters;
    decode_utf8(text, letters);
    // Tracking goes between letters, counted as code points and not bytes: "Łódź" has seven bytes
    // but four letters, so three gaps.
    return e.x_advance + s.tracking * (double(letters.size()) - 1);
}

static void word_path(cairo_t *cr, const word_style &s, const char *text, double x, double baseline)
{
    use_style(cr, s);
    cairo_new_path(cr);
    // Letter by letter, for the tracking: a letter is a UTF-8 lead byte and
    // the continuation bytes after it.
    for (const char *c = text; *c;) {
        std::string one(1, *c++);
        while ((*c & 0xC0) == 0x80)
            one += *c++;
        cairo_move_to(cr, x, baseline);
        cairo_text_path(cr, one.c_str());
        cairo_text_extents_t e;
        cairo_text_extents(cr, one.c_str(), &e);
        x += e.x_advance + s.tracking;
    }
}

void draw_word(cairo_t *cr, const word_style &s, const char *text, double x, double baseline)
{
    word_path(cr, s, text, x, baseline);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (s.outline_width > 0) {
        set_colour(cr, s.outline);
        // Doubled because the fill hides the inner half, leaving outline_width visible outside the
        // letters.
        cairo_set_line_width(cr, 2 * s.outline_width);
        cairo_stroke_preserve(cr);
    }
    double cap = s.size * 0.73;
    fill_vertical(cr, baseline - cap, baseline, s.top, s.bottom);
    cairo_new_path(cr);
}

void draw_word_centred(cairo_t *cr, const word_style &s, const char *text, double cx, double cy)
{
    double w = word_width(cr, s, text);
    // Centres the height of the capitals, taken as 0.73 of the size: at size 100 and cy 50 the
    // baseline is 86.5 and their tops reach 13.5.
    draw_word(cr, s, text, cx - w / 2, cy + s.size * 0.73 / 2);
}
