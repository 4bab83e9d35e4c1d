#include <cmath>

#include "art.h"
#include "assets.h"
#include "screens/finale.h"
#include "sprite_parts.h"

// The game's words, set in DejaVu: the "KESMORA" logotype, the completion
// banner and caption, the finale's closing word.

constexpr rgb flat_night{15, 20, 36};  // between the two grounds the heading sits on

static void fit_size(cairo_t *cr, word_style &s, const char *text, double width)
{
    s.size *= width / word_width(cr, s, text);
}

void draw_heading(picture &sheet, const typefaces &type)
{
    const region &r = heading_sprite;
    drawing d = start_drawing(r.w, r.h);
    cairo_t *cr = d.cr;
    word_style s{type.serif_bold, 40, gold_light, gold_dark, ink, 2.2, 3.0};
    fit_size(cr, s, "KESMORA", r.w - 12);
    draw_word_centred(cr, s, "KESMORA", r.w / 2.0, 22);

    // An underline of teal hairlines meeting at a gold diamond.
    const double y = heading_rule_y, cx = r.w / 2.0;
    cairo_set_line_width(cr, 1);
    cairo_pattern_t *p = cairo_pattern_create_linear(14, 0, r.w - 14, 0);
    add_stop(p, 0, teal, 0);
    add_stop(p, 0.3, teal_light);
    add_stop(p, 0.7, teal_light);
    add_stop(p, 1, teal, 0);
    cairo_set_source(cr, p);
    cairo_move_to(cr, 14, y);
    cairo_line_to(cr, r.w - 14, y);
    cairo_stroke(cr);
    cairo_pattern_destroy(p);
    for (double dx : {-30.0, 30.0}) {
        diamond_path(cr, cx + dx, y, 3, 3);
        ink_and_fill(cr, 2, y - 3, y + 3, teal_light, teal_light);
    }
    diamond_path(cr, cx, y, 7, 6);
    ink_and_fill(cr, 2.4, y - 6, y + 6, gold_light, gold);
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

void draw_banner(picture &sheet, const typefaces &type)
{
    const region &r = banner_sprite;
    drawing d = start_drawing(r.w, r.h);
    cairo_t *cr = d.cr;
    ribbon(cr, r);
    word_style s{type.serif_bold, 52, gold_light, {196, 136, 36}, ink, 3, 4};
    draw_word_centred(cr, s, "BRAWO!", r.w / 2.0, (10 + r.h - 12) / 2.0);
    for (double dx : {-150.0, 150.0}) {
        const double cy = (10 + r.h - 12) / 2.0;
        star_path(cr, r.w / 2.0 + dx, cy, 9, 3.6, 4, 0);
        ink_and_fill(cr, 2, cy - 9, cy + 9, teal_light, teal_light);
    }
    place_sprite(sheet, d.surface, {r.x, r.y}, {nullptr, {}, ink});
    finish_drawing(d);
}

void draw_caption(picture &sheet, const typefaces &type)
{
    const region &r = caption_sprite;
    drawing d = start_drawing(r.w, r.h);
    cairo_t *cr = d.cr;
    rounded_rectangle(cr, 0.5, 0.5, r.w - 1, r.h - 1, 7);
    fill_vertical(cr, 0, r.h, slate, night_deep);
    set_colour(cr, gold_dark);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    word_style s{type.sans_bold, 13, ivory, gold, ink, 0, 0.6};
    draw_word_centred(cr, s, "kliknij mysza", r.w / 2.0, r.h / 2.0 + 1);
    place_sprite(sheet, d.surface, {r.x, r.y}, {nullptr, {}, ink});
    finish_drawing(d);
}

void draw_finale_caption(picture &sheet, const typefaces &type, const picture &game_picture)
{
    const region &r = finale_caption_sprite;
    drawing d = start_drawing(r.w, r.h);
    cairo_t *cr = d.cr;
    word_style s{type.serif_bold, 30, gold_light, {196, 136, 36}, ink, 2.2, 4};
    fit_size(cr, s, "KONIEC", r.w - 10);
    draw_word_centred(cr, s, "KONIEC", r.w / 2.0, r.h / 2.0);
    place_sprite(sheet, d.surface, {r.x, r.y}, {&game_picture, finale_caption_at, {}});
    finish_drawing(d);
}
