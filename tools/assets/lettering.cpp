// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "art.h"
#include "assets.h"
#include "screens/finale.h"
#include "screens/level_complete.h"
#include "sprite_parts.h"
#include "text_check.h"

// The game's words, set in DejaVu: the "KESMORA" logotype, and in each
// language the completion banner and caption and the finale's closing word.

constexpr rgb flat_night{15, 20, 36};  // between the two grounds the heading sits on

static void fit_size(cairo_t *cr, word_style &s, const char *text, double width)
{
    s.size *= width / word_width(cr, s, text);
}

// How much a language's word must be scaled to fill `width`. Below this
// share of its designed size a word no longer reads as a cheer or a
// caption: the build stops and names it.
constexpr double least_word_scale = 0.6;

static double scale_to_fill(cairo_t *cr, const word_style &s, const table_text &text, double width)
{
    const double scale = width / word_width(cr, s, text.text);
    if (scale < least_word_scale)
        throw std::runtime_error(
            at_line(text, std::string("\"") + text.text + "\" needs a smaller type than its picture allows"));
    return scale;
}

// A word longer than its designed width is set smaller to fit; a short one
// keeps its size.
static void shrink_to_fit(cairo_t *cr, word_style &s, const table_text &text, double width)
{
    s.size *= std::min(1.0, scale_to_fill(cr, s, text, width));
}

void draw_heading(picture &sheet, const typefaces &type)
{
    const region &r = heading_sprite;
    drawing d = start_drawing(r.w, r.h);
    cairo_t *cr = d.cr;
    word_style s{type.serif_bold, 40, gold_light, gold_dark, ink, 2.2, 3.0};
    fit_size(cr, s, "KESMORA", r.w - 12);
    draw_word_centred(cr, s, "KESMORA", r.w / 2.0, 22);

    // The divider beneath the word is the game background's.
    place_sprite(sheet, d.surface, {r.x, r.y}, {nullptr, {}, flat_night});
    finish_drawing(d);
}

// A ribbon with swallow-tailed ends behind the word, so the cheer reads over
// any board.
static void ribbon(cairo_t *cr, const region &r)
{
    const double w = r.w, top = 10, bottom = r.h - 12;
    const double tail_top = 24, tail_bottom = r.h - 2, notch = 18;
    for (int side = 0; side < 2; ++side) {
        double s = side ? -1 : 1, x0 = side ? w - 1 : 1;
        cairo_new_path(cr);
        cairo_move_to(cr, x0, tail_top);
        cairo_line_to(cr, x0 + s * 70, tail_top);
        cairo_line_to(cr, x0 + s * 70, tail_bottom);
        cairo_line_to(cr, x0, tail_bottom);
        cairo_line_to(cr, x0 + s * notch, (tail_top + tail_bottom) / 2);
        cairo_close_path(cr);
        ink_and_fill(cr, 2, tail_top, tail_bottom, teal_dark, shade(teal_dark, 0.45));
    }
    rounded_rectangle(cr, 46, top, w - 92, bottom - top, 6);
    ink_and_fill(cr, 2.5, top, bottom, slate, night_deep);
    for (double inset : {4.5, 7.5}) {
        rounded_rectangle(cr, 46 + inset, top + inset, w - 92 - 2 * inset, bottom - top - 2 * inset, 4);
        set_colour(cr, inset < 5 ? gold : gold_dark, inset < 5 ? 0.95 : 0.6);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
}

// The cheer stands between the two stars, 150 pixels either side of the
// middle, with room for their points.
constexpr double banner_word_width = 2 * 150 - 2 * 18;

void draw_banner(picture &sheet, const typefaces &type, const table_text &word)
{
    const region &r = banner_sprite;
    drawing d = start_drawing(r.w, r.h);
    cairo_t *cr = d.cr;
    ribbon(cr, r);
    word_style s{type.serif_bold, 52, gold_light, {196, 136, 36}, ink, 3, 4};
    shrink_to_fit(cr, s, word, banner_word_width);
    draw_word_centred(cr, s, word.text, r.w / 2.0, (10 + r.h - 12) / 2.0);
    for (double dx : {-150.0, 150.0}) {
        const double cy = (10 + r.h - 12) / 2.0;
        star_path(cr, r.w / 2.0 + dx, cy, 9, 3.6, 4, 0);
        ink_and_fill(cr, 2, cy - 9, cy + 9, teal_light, teal_light);
    }
    place_sprite(sheet, d.surface, {r.x, r.y}, {nullptr, {}, ink});
    finish_drawing(d);
}

// The first column (or row) of a stretch from `small` to `large` pixels that
// shows pixel i of the small picture.
static int first_shown_at(int i, int small, int large)
{
    return (i * large + small - 1) / small;
}

// A picture drawn at the size it is shown, reduced to its sprite's size by
// keeping, for each sprite pixel, the pixel the game's stretch puts it back
// on: stretched again it shows the drawing as drawn, each stroke at least
// as wide, less a pixel, as it was drawn.
static drawing reduce_for_stretch(cairo_surface_t *large, int w, int h)
{
    drawing small = start_drawing(w, h);
    cairo_surface_flush(large);
    cairo_surface_flush(small.surface);
    const int lw = cairo_image_surface_get_width(large), lh = cairo_image_surface_get_height(large);
    const int from_stride = cairo_image_surface_get_stride(large);
    const int to_stride = cairo_image_surface_get_stride(small.surface);
    const unsigned char *from = cairo_image_surface_get_data(large);
    unsigned char *to = cairo_image_surface_get_data(small.surface);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int lx = first_shown_at(x, w, lw), ly = first_shown_at(y, h, lh);
            *reinterpret_cast<std::uint32_t *>(to + y * to_stride + 4 * x) =
                *reinterpret_cast<const std::uint32_t *>(from + ly * from_stride + 4 * lx);
        }
    cairo_surface_mark_dirty(small.surface);
    return small;
}

static bool lettering_at(const picture &p, const region &r, int x, int y)
{
    if (x < 0 || y < 0 || x >= r.w || y >= r.h)
        return false;
    const rgb c = pixel_at(p, r.x + x, r.y + y);
    return c.r + c.g + c.b > 3 * 128 && !(c.r == mask_colour.r && c.g == mask_colour.g && c.b == mask_colour.b);
}

// Where the reduction left a pixel of light lettering that no 2 x 2 square of
// lettering holds, the fullest such square round it is filled in its colour:
// stretched, every stroke then stays at least two pixels wide.
static void widen_thin_strokes(picture &p, const region &r)
{
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            if (!lettering_at(p, r, x, y))
                continue;
            int best = -1;
            point corner{0, 0};
            for (int sy = y - 1; sy <= y; ++sy)
                for (int sx = x - 1; sx <= x; ++sx) {
                    if (sx < 0 || sy < 0 || sx + 1 >= r.w || sy + 1 >= r.h)
                        continue;
                    const int lit = lettering_at(p, r, sx, sy) + lettering_at(p, r, sx + 1, sy) +
                                    lettering_at(p, r, sx, sy + 1) + lettering_at(p, r, sx + 1, sy + 1);
                    if (lit > best) {
                        best = lit;
                        corner = {sx, sy};
                    }
                }
            if (best == 4)
                continue;
            const rgb c = pixel_at(p, r.x + x, r.y + y);
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    if (!lettering_at(p, r, corner.x + dx, corner.y + dy))
                        put_pixel(p, r.x + corner.x + dx, r.y + corner.y + dy, c);
        }
}

// The words stay clear of the caption's rounded frame.
constexpr double caption_text_width = caption_width - 2 * 14;

// The game stretches the caption to 220 x 24, so it is drawn at that size,
// with strokes of three pixels and more.
void draw_caption(picture &sheet, const typefaces &type, const table_text &text)
{
    const region &r = caption_sprite;
    drawing d = start_drawing(caption_width, caption_height);
    cairo_t *cr = d.cr;
    rounded_rectangle(cr, 1.5, 1.5, caption_width - 3, caption_height - 3, 8);
    fill_vertical(cr, 0, caption_height, slate, night_deep);
    set_colour(cr, gold_dark);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    word_style s{type.sans_bold, 17, ivory, gold_light, ivory, 0, 1.2};
    // Hard-edged, so that no half-lit pixel ends up a stroke of its own.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    shrink_to_fit(cr, s, text, caption_text_width);
    draw_word_centred(cr, s, text.text, caption_width / 2.0, caption_height / 2.0 + 0.5);
    drawing small = reduce_for_stretch(d.surface, r.w, r.h);
    place_sprite(sheet, small.surface, {r.x, r.y}, {nullptr, {}, ink});
    finish_drawing(small);
    finish_drawing(d);
    widen_thin_strokes(sheet, r);
}

void draw_finale_caption(picture &sheet, const typefaces &type, const picture &game_picture,
                         const table_text &word)
{
    const region &r = finale_caption_sprite;
    drawing d = start_drawing(r.w, r.h);
    cairo_t *cr = d.cr;
    word_style s{type.serif_bold, 30, gold_light, {196, 136, 36}, ink, 2.2, 4};
    s.size *= scale_to_fill(cr, s, word, r.w - 10);
    draw_word_centred(cr, s, word.text, r.w / 2.0, r.h / 2.0);
    place_sprite(sheet, d.surface, {r.x, r.y}, {&game_picture, finale_caption_at, {}});
    finish_drawing(d);
}
