// SPDX-License-Identifier: MIT
// The properties of the generated art that the game's logic relies on,
// checked on the files as the game sees them: loaded in 16-bit colour and
// drawn with the same calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "resources/languages.h"
#include "resources/utf8.h"
#include "resources/levels.h"
#include "screens/finale.h"
#include "screens/level_complete.h"
#include "screens/title.h"
#include "support/headless.h"

namespace {

struct bitmap_deleter
{
    void operator()(BITMAP *b) const { destroy_bitmap(b); }
};
using bitmap_ptr = std::unique_ptr<BITMAP, bitmap_deleter>;

bitmap_ptr copy_of(BITMAP *b)
{
    bitmap_ptr c(create_bitmap(b->w, b->h));
    blit(b, c.get(), 0, 0, 0, 0, b->w, b->h);
    return c;
}

BITMAP *load_data_picture(const char *relative)
{
    BITMAP *b = load_bmp(data_file(relative).c_str(), nullptr);
    if (!b)
        throw std::runtime_error(std::string("cannot load ") + relative);
    return b;
}

FONT *load_data_font(const char *relative)
{
    FONT *f = load_font(data_file(relative).c_str(), nullptr, nullptr);
    if (!f)
        throw std::runtime_error(std::string("cannot load ") + relative);
    return f;
}

// The generated files, loaded here rather than taken from the game's
// handles, which other tests replace (the title loads its own picture into
// `background`, for one). Loaded once, kept for the whole run.
struct art_files
{
    BITMAP *sheet, *game, *title, *finale, *pointer;
    FONT *f12, *f16, *f18;
};

const art_files &files()
{
    static const art_files f = [] {
        use_headless_stage();
        return art_files{load_data_picture("grafika/kes_abc.bmp"),   load_data_picture("grafika/kes_tlo.bmp"),
                         load_data_picture("grafika/kes_wstep.bmp"), load_data_picture("grafika/kes_tlo1.bmp"),
                         load_data_picture("grafika/kes_strzalka.bmp"), load_data_font("grafika/F12.pcx"),
                         load_data_font("grafika/F16.pcx"),          load_data_font("grafika/F18.pcx")};
    }();
    return f;
}

void draw_region(BITMAP *target, const region &r, point at)
{
    masked_blit(files().sheet, target, r.x, r.y, at.x, at.y, r.w, r.h);
}

bool inside(const region &r, int x, int y)
{
    return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

using pixel_set = std::set<std::pair<int, int>>;

pixel_set changed_pixels(BITMAP *before, BITMAP *after)
{
    pixel_set s;
    for (int y = 0; y < before->h; ++y)
        for (int x = 0; x < before->w; ++x)
            if (getpixel(before, x, y) != getpixel(after, x, y))
                s.insert({x, y});
    return s;
}

// Where a text lands: printed in white on black.
struct ink_box
{
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    int pixels = 0;
};

ink_box ink_of(FONT *f, const char *text, point at, bool centred = false)
{
    bitmap_ptr b(create_bitmap(screen_width, screen_height));
    clear_to_color(b.get(), 0);
    if (centred)
        textprintf_centre_ex(b.get(), f, at.x, at.y, makecol(255, 255, 255), -1, "%s", text);
    else
        textprintf_ex(b.get(), f, at.x, at.y, makecol(255, 255, 255), -1, "%s", text);
    ink_box box;
    for (int y = 0; y < b->h; ++y)
        for (int x = 0; x < b->w; ++x)
            if (getpixel(b.get(), x, y) != 0) {
                box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y),
                       box.pixels + 1};
            }
    return box;
}

double channel_linear(int v)
{
    double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

double luminance(rgb c)
{
    return 0.2126 * channel_linear(c.r) + 0.7152 * channel_linear(c.g) + 0.0722 * channel_linear(c.b);
}

double contrast(rgb a, rgb b)
{
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The weakest contrast between a text colour and any pixel of an area.
double weakest_contrast(BITMAP *picture, const region &area, rgb text)
{
    double worst = 21;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x)
            worst = std::min(worst, contrast(text, pixel_rgb(picture, x, y)));
    return worst;
}

// The title lines keep within x 200..600 and the rules lines end by x 700,
// where the pictures keep their ground dark.
constexpr int title_right = title_lines_right;
constexpr int rules_right = rules_lines_right;
const region title_text_area{title_lines_at.x, title_line_y(1), title_right - title_lines_at.x + 1,
                             title_line_y(title_line_count) + title_line_step - title_line_y(1) + 1};
const region rules_text_area{rules_lines_at.x, rules_lines_at.y, rules_right - rules_lines_at.x + 1,
                             rules_line_step * rules_line_count + 1};

region text_rect(FONT *f, const char *text, point at)
{
    return {at.x, at.y, text_length(f, text), text_height(f)};
}

region bounding(const region &a, const region &b)
{
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// --- tiles ----------------------------------------------------------------------

constexpr int tile_gap_per_side = 2;
constexpr double min_grid_share = 0.08;
constexpr double max_grid_share = 0.2;
// The middle of a tile, where its emblem lies: 48 x 48 pixels, the 12 x 12
// central pixels of its 20 x 20 goal thumbnail.
constexpr int thumb_centre_from = 4, thumb_centre_span = 12;
constexpr int emblem_area_from = thumb_centre_from * thumb_scale;
constexpr int emblem_area_span = thumb_centre_span * thumb_scale;

// A tile's middle parted by lightness into its emblem and its face: the
// threshold halfway between its lighter and darker pixels, the face being
// the part the edge of the area lies on; each part's colour is its median.
struct tile_parts
{
    double threshold;
    bool emblem_lighter;
    rgb emblem, face;

    bool is_emblem(rgb c) const { return (luminance(c) > threshold) == emblem_lighter; }
};

rgb median_of(std::vector<rgb> colours)
{
    std::sort(colours.begin(), colours.end(), [](rgb a, rgb b) { return luminance(a) < luminance(b); });
    return colours[colours.size() / 2];
}

tile_parts parts_of_tile(BITMAP *sheet, int v)
{
    const region t = tile_region(v);
    std::vector<rgb> area;
    std::vector<double> levels;
    int edge_lighter = 0, edge = 0;
    for (int y = 0; y < emblem_area_span; ++y)
        for (int x = 0; x < emblem_area_span; ++x) {
            const rgb c = pixel_rgb(sheet, t.x + emblem_area_from + x, t.y + emblem_area_from + y);
            area.push_back(c);
            levels.push_back(luminance(c));
        }
    std::vector<double> sorted = levels;
    std::sort(sorted.begin(), sorted.end());
    tile_parts parts{(sorted[sorted.size() / 20] + sorted[sorted.size() * 19 / 20]) / 2, false, {}, {}};
    for (int y = 0; y < emblem_area_span; ++y)
        for (int x = 0; x < emblem_area_span; ++x)
            if (x == 0 || y == 0 || x == emblem_area_span - 1 || y == emblem_area_span - 1) {
                ++edge;
                edge_lighter += levels[size_t(y * emblem_area_span + x)] > parts.threshold;
            }
    parts.emblem_lighter = edge_lighter * 2 < edge;
    std::vector<rgb> emblem, face;
    for (rgb c : area)
        (parts.is_emblem(c) ? emblem : face).push_back(c);
    parts.emblem = median_of(emblem);
    parts.face = median_of(face);
    return parts;
}

// --- the board ------------------------------------------------------------------

// The board's grid: every pixel of the gap colour between the first column
// and row and the closing ones.
bool on_grid(BITMAP *board, int x, int y)
{
    const bool on_board = x >= board_x && x <= closing_column_x && y >= board_y && y <= closing_row_y;
    return on_board && getpixel(board, x, y) == getpixel(files().sheet, 0, tile_strip_y);
}

bool on_frame(int x, int y)
{
    const point a = board_frame_top_left, b = board_frame_bottom_right;
    const bool in_span = x >= a.x && x <= b.x && y >= a.y && y <= b.y;
    return in_span && (x == a.x || x == b.x || y == a.y || y == b.y);
}

// The goal board in goal-size tiles, then a different arrangement dealt
// over it in deal-size tiles, as a level starts; every colour appears.
bitmap_ptr dealt_board()
{
    bitmap_ptr b = copy_of(files().game);
    for (int j = 0; j < board_rows; ++j)
        for (int i = 0; i < board_columns; ++i) {
            const region g = goal_tile_region((i + 2 * j) % tile_colours);
            masked_blit(files().sheet, b.get(), g.x, g.y, cell_x(i), cell_y(j), g.w, g.h);
        }
    for (int j = 0; j < board_rows; ++j)
        for (int i = 0; i < board_columns; ++i)
            draw_region(b.get(), tile_region((5 * i + 3 * j + 1) % tile_colours), {cell_x(i), cell_y(j)});
    return b;
}

}  // namespace

class art : public ::testing::Test
{
protected:
    void SetUp() override { use_headless_stage(); }

    const art_files &f = files();
    BITMAP *const sheet = f.sheet;
    BITMAP *const game_picture = f.game;
    FONT *const f12 = f.f12, *const f16 = f.f16, *const f18 = f.f18;
};

TEST_F(art, tile_centres_have_six_different_colours)
{
    std::set<int> centres;
    for (int v = 0; v < tile_colours; ++v) {
        const region t = tile_region(v);
        centres.insert(getpixel(sheet, t.x + cell_size / 2, t.y + cell_size / 2));
    }
    EXPECT_EQ(centres.size(), size_t(tile_colours));
}

// The gaps round the tiles are one area of one colour: at least two pixels
// of it on every side of every tile, joined through the goal-size copies'
// closing column and row, so that the level-complete pulse lights a lattice
// and never a face.
TEST_F(art, tile_gaps_fill_as_one_lattice_that_no_face_touches)
{
    const int border = getpixel(sheet, 0, tile_strip_y);
    EXPECT_NE(border, make_colour(board_frame_colour));
    const region last = goal_tile_region(tile_colours - 1);
    const int right = last.x + last.w - 1, bottom = last.y + last.h - 1;
    const region strip{0, tile_strip_y, right + 1, bottom - tile_strip_y + 1};
    bitmap_ptr lit(create_bitmap(strip.w, strip.h));
    blit(sheet, lit.get(), strip.x, strip.y, 0, 0, strip.w, strip.h);
    const int glow = makecol(0, pulse_top, 0);
    floodfill(lit.get(), 0, 0, glow);
    auto filled = [&](int x, int y) { return getpixel(lit.get(), x - strip.x, y - strip.y) == glow; };
    for (int v = 0; v < tile_colours; ++v) {
        const region t = tile_region(v);
        for (int k = 0; k < cell_size; ++k)
            for (int d = 0; d < tile_gap_per_side; ++d)
                for (point p : {point{d, k}, point{k, d}, point{cell_size - 1 - d, k}, point{k, cell_size - 1 - d}})
                    ASSERT_TRUE(filled(t.x + p.x, t.y + p.y))
                        << "tile " << v << " pixel (" << p.x << ", " << p.y << ")";
        int grid = 0;
        for (int y = 0; y < cell_size; ++y)
            for (int x = 0; x < cell_size; ++x)
                grid += filled(t.x + x, t.y + y);
        const double share = double(grid) / (cell_size * cell_size);
        std::printf("grid share of tile %d: %.1f %%\n", v, 100 * share);
        EXPECT_GE(share, min_grid_share) << "tile " << v;
        EXPECT_LE(share, max_grid_share) << "tile " << v;
    }
    for (int y = tile_strip_y; y <= bottom; ++y)
        EXPECT_TRUE(filled(right, y)) << "closing column, y " << y;
    for (int x = 0; x <= right; ++x)
        EXPECT_TRUE(filled(x, bottom)) << "closing row, x " << x;
}

// Every emblem against its own face, as WCAG asks of graphics.
TEST_F(art, emblems_stand_out_from_their_faces)
{
    double weakest = 21;
    for (int v = 0; v < tile_colours; ++v) {
        const tile_parts parts = parts_of_tile(sheet, v);
        const double ratio = contrast(parts.emblem, parts.face);
        std::printf("emblem : face contrast, tile %d: %.2f\n", v, ratio);
        weakest = std::min(weakest, ratio);
        EXPECT_GE(ratio, 3.0) << "tile " << v;
    }
    std::printf("weakest emblem : face contrast %.2f\n", weakest);
}

// The goal thumbnail keeps every fourth pixel of the board: there any two
// emblems still differ in at least 30 % of their pixels.
TEST_F(art, emblems_stay_apart_in_the_goal_thumbnail)
{
    const int tile_row_width = cell_size * tile_colours;
    bitmap_ptr row(create_bitmap(tile_row_width, cell_size));
    bitmap_ptr small(create_bitmap(tile_row_width / thumb_scale, thumb_cell));
    blit(sheet, row.get(), 0, tile_strip_y, 0, 0, tile_row_width, cell_size);
    stretch_blit(row.get(), small.get(), 0, 0, tile_row_width, cell_size, 0, 0, small->w, small->h);
    std::vector<pixel_set> shapes;
    for (int v = 0; v < tile_colours; ++v) {
        const tile_parts parts = parts_of_tile(sheet, v);
        pixel_set shape;
        for (int y = thumb_centre_from; y < thumb_centre_from + thumb_centre_span; ++y)
            for (int x = thumb_centre_from; x < thumb_centre_from + thumb_centre_span; ++x)
                if (parts.is_emblem(pixel_rgb(small.get(), thumb_cell * v + x, y)))
                    shape.insert({x, y});
        EXPECT_GT(shape.size(), 0u) << "tile " << v;
        shapes.push_back(shape);
    }
    double most = 0;
    for (int a = 0; a < tile_colours; ++a)
        for (int b = a + 1; b < tile_colours; ++b) {
            size_t shared = 0;
            for (const auto &p : shapes[size_t(a)])
                shared += shapes[size_t(b)].count(p);
            const size_t either = shapes[size_t(a)].size() + shapes[size_t(b)].size() - shared;
            const double overlap = double(shared) / double(either);
            most = std::max(most, overlap);
            EXPECT_LE(overlap, 0.7) << "tiles " << a << " and " << b;
        }
    std::printf("largest thumbnail overlap %.2f\n", most);
}

// The level-complete pulse: the grid fills as one area from (40, 200)
// and the board frame as another from (39, 200), pass after pass, without
// leaking into the tiles or the background.
TEST_F(art, grid_lines_of_a_dealt_board_pulse_as_one_area)
{
    bitmap_ptr b = dealt_board();
    rect(b.get(), board_frame_top_left.x, board_frame_top_left.y, board_frame_bottom_right.x,
         board_frame_bottom_right.y, make_colour(board_frame_colour));
    bitmap_ptr before = copy_of(b.get());

    int g = pulse_start_green, h = pulse_green_sum - g;
    bool rising = true, joined = false;
    for (int pass = 1; pass <= 70; ++pass) {
        g += rising ? pulse_step : -pulse_step;
        h = pulse_green_sum - g;
        if (g > pulse_top)
            rising = false;
        else if (g < pulse_bottom)
            rising = true;
        floodfill(b.get(), board_pulse_point.x, board_pulse_point.y, makecol(0, g, 0));
        floodfill(b.get(), frame_pulse_point.x, frame_pulse_point.y, makecol(0, h, 0));
        // Once g and h meet, the two areas touch and merge for good.
        joined = joined || g == h;
        int wrong = 0;
        for (int y = 0; y < b->h && wrong < 5; ++y)
            for (int x = 0; x < b->w && wrong < 5; ++x) {
                const int now = getpixel(b.get(), x, y);
                const bool grid = on_grid(before.get(), x, y), frame = on_frame(x, y);
                bool ok;
                if (!grid && !frame)
                    ok = now == getpixel(before.get(), x, y);
                else if (joined)
                    ok = now == makecol(0, g, 0) || now == makecol(0, h, 0);
                else
                    ok = now == makecol(0, grid ? g : h, 0);
                if (!ok) {
                    ++wrong;
                    ADD_FAILURE() << "pass " << pass << ": pixel (" << x << ", " << y << ")"
                                  << (grid ? " on the grid" : frame ? " on the frame" : " outside both");
                }
            }
        ASSERT_EQ(wrong, 0);
    }
}

TEST_F(art, each_level_marker_fills_alone)
{
    bitmap_ptr boxes = copy_of(game_picture);
    for (int k = 0; k < marker_box_count; ++k)
        draw_region(boxes.get(), marker_box_sprite, {marker_box_at.x + marker_box_step * k, marker_box_at.y});

    pixel_set taken;
    size_t marker_size = 0;
    for (int m = 1; m <= level_count; ++m) {
        SCOPED_TRACE("marker " + std::to_string(m));
        const point p = marker_point(m);
        const int k = (m - 1) / levels_per_group;
        const region box{marker_box_at.x + marker_box_step * k, marker_box_at.y, marker_box_sprite.w,
                         marker_box_sprite.h};
        bitmap_ptr once = copy_of(boxes.get());
        floodfill(once.get(), p.x, p.y, make_colour(marker_reached_colour));
        const pixel_set filled = changed_pixels(boxes.get(), once.get());
        ASSERT_TRUE(filled.count({p.x, p.y}));
        if (m == 1)
            marker_size = filled.size();
        EXPECT_EQ(filled.size(), marker_size);
        EXPECT_LT(filled.size(), size_t(marker_box_step));  // a marker, not the box's ground
        for (const auto &q : filled) {
            EXPECT_TRUE(inside(box, q.first, q.second)) << "(" << q.first << ", " << q.second << ")";
            EXPECT_TRUE(taken.insert(q).second) << "shared (" << q.first << ", " << q.second << ")";
        }
        // Lighting it, as the level start does next, repaints the same pixels.
        bitmap_ptr twice = copy_of(once.get());
        floodfill(twice.get(), p.x, p.y, make_colour(marker_current_colour));
        EXPECT_EQ(changed_pixels(once.get(), twice.get()), filled);
    }
}

// The hover test reads the screen pixel under the (hardware) pointer: the
// button must show its face colour at every pixel of the hover zone that
// lies on the button and is not covered by the digit's glyph.
TEST_F(art, speed_button_face_fills_the_hover_zone)
{
    bitmap_ptr base = copy_of(game_picture);
    draw_region(base.get(), speed_button_sprite, speed_button_at);
    const region button{speed_button_at.x, speed_button_at.y, speed_button_sprite.w, speed_button_sprite.h};
    const int face = make_colour(speed_button_face);
    for (int digit = 1; digit <= 5; ++digit)
        for (rgb colour : {speed_digit_normal, speed_digit_lit}) {
            const std::string text = std::to_string(digit);
            bitmap_ptr b = copy_of(base.get());
            textprintf_ex(b.get(), f16, speed_digit_at.x, speed_digit_at.y, make_colour(colour), -1, "%s",
                          text.c_str());
            bitmap_ptr glyph(create_bitmap(screen_width, screen_height));
            clear_to_color(glyph.get(), 0);
            textprintf_ex(glyph.get(), f16, speed_digit_at.x, speed_digit_at.y, makecol(255, 255, 255), -1,
                          "%s", text.c_str());
            int face_pixels = 0, zone_pixels = 0;
            for (int y = speed_zone.y; y < speed_zone.y + speed_zone.h; ++y)
                for (int x = speed_zone.x; x < speed_zone.x + speed_zone.w; ++x) {
                    if (!inside(button, x, y))
                        continue;
                    ++zone_pixels;
                    if (getpixel(glyph.get(), x, y) != 0)
                        continue;
                    ++face_pixels;
                    EXPECT_EQ(getpixel(b.get(), x, y), face) << "digit " << digit << " at (" << x << ", " << y << ")";
                }
            EXPECT_GT(face_pixels, zone_pixels * 3 / 4) << "digit " << digit;
        }
}

// --- fonts ----------------------------------------------------------------------

namespace {

// The fonts hold one unbroken range of code points: ASCII, the C1 controls
// (blank boxes), Latin-1 and Latin Extended-A.
constexpr int font_first_code = 0x20;
constexpr int font_last_code = 0x17F;
constexpr int controls_first = 0x7F, controls_last = 0x9F;
constexpr int no_break_space = 0xA0;
// As the title screen prints its shadowed lines.
constexpr point text_shadow_offset{1, 1};

bool is_control(int code)
{
    return code >= controls_first && code <= controls_last;
}

// Every code point of the fonts but the controls.
std::vector<int> printable_codes()
{
    std::vector<int> codes;
    for (int c = font_first_code; c <= font_last_code; ++c)
        if (!is_control(c))
            codes.push_back(c);
    return codes;
}

// A code point below U+0800 in UTF-8, the game's text format.
std::string utf8_of(int code)
{
    if (code < 0x80)
        return std::string(1, char(code));
    return {char(0xC0 | code >> 6), char(0x80 | (code & 0x3F))};
}

std::string code_name(int code)
{
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", unsigned(code));
    return name;
}

// The pixels a print of `text` inks at `at` in a bitmap of the text's box,
// a shadow under it if asked.
struct text_ink
{
    int width = 0;
    int top = 1 << 20, bottom = -1;  // rows
    pixel_set pixels;
};

text_ink ink_in_box(FONT *f, const std::string &text, point at = {0, 0}, bool shadowed = false)
{
    text_ink ink;
    ink.width = text_length(f, text.c_str());
    bitmap_ptr b(create_bitmap(std::max(1, at.x + ink.width + 1), at.y + text_height(f) + 1));
    clear_to_color(b.get(), 0);
    if (shadowed)
        textout_ex(b.get(), f, text.c_str(), at.x + text_shadow_offset.x, at.y + text_shadow_offset.y,
                   makecol(255, 255, 255), -1);
    textout_ex(b.get(), f, text.c_str(), at.x, at.y, makecol(255, 255, 255), -1);
    for (int y = 0; y < b->h; ++y)
        for (int x = 0; x < b->w; ++x)
            if (getpixel(b.get(), x, y) != 0) {
                ink.pixels.insert({x, y});
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

}  // namespace

TEST_F(art, fonts_are_mono_with_latin_1_and_latin_extended_a)
{
    for (FONT *font : {f12, f16, f18}) {
        EXPECT_EQ(get_font_range_begin(font, -1), font_first_code);
        EXPECT_EQ(get_font_range_end(font, -1), font_last_code);
        EXPECT_TRUE(is_mono_font(font));
        // A mono font takes the colour it is printed in.
        bitmap_ptr red(create_bitmap(64, 64)), blue(create_bitmap(64, 64));
        clear_to_color(red.get(), 0);
        clear_to_color(blue.get(), 0);
        textprintf_ex(red.get(), font, 2, 2, makecol(255, 0, 0), -1, "Ąg");
        textprintf_ex(blue.get(), font, 2, 2, makecol(0, 0, 255), -1, "Ąg");
        int inked = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const int r = getpixel(red.get(), x, y), b = getpixel(blue.get(), x, y);
                EXPECT_EQ(r != 0, b != 0);
                if (r != 0) {
                    ++inked;
                    EXPECT_EQ(r, makecol(255, 0, 0));
                    EXPECT_EQ(b, makecol(0, 0, 255));
                }
            }
        EXPECT_GT(inked, 10);
    }
}

// For a code point its font lacks the library prints its missing-glyph mark
// ('^'): every code point of the range draws a glyph of its own instead,
// inked but for the two spaces, and each control a blank as wide as a space.
TEST_F(art, every_code_point_draws_its_own_glyph)
{
    for (FONT *font : {f12, f16, f18}) {
        const text_ink missing = ink_in_box(font, utf8_of(allegro_404_char));
        ASSERT_FALSE(missing.pixels.empty());
        // Past the range the library does fall back to the mark.
        EXPECT_EQ(ink_in_box(font, utf8_of(font_last_code + 1)).pixels, missing.pixels);
        const int space = text_length(font, " ");
        for (int c = font_first_code; c <= font_last_code; ++c) {
            const text_ink glyph = ink_in_box(font, utf8_of(c));
            if (is_control(c) || c == ' ' || c == no_break_space) {
                EXPECT_TRUE(glyph.pixels.empty()) << code_name(c);
                EXPECT_EQ(glyph.width, space) << code_name(c);
            } else {
                EXPECT_FALSE(glyph.pixels.empty()) << code_name(c);
                if (c != allegro_404_char) {
                    EXPECT_NE(glyph.pixels, missing.pixels) << code_name(c);
                }
            }
        }
    }
}

// The game's text is UTF-8, the library's default format: the two bytes of
// a Polish letter draw that one letter, its base letter with a mark above,
// below or across it, not the two Latin-1 characters the bytes stand for.
TEST_F(art, utf8_text_draws_the_polish_letters)
{
    ASSERT_EQ(get_uformat(), U_UTF8);
    enum class mark { above, below, across };
    struct letter
    {
        const char *text;
        const char *base;
        mark where;
    };
    const letter letters[] = {
        {"ą", "a", mark::below}, {"ć", "c", mark::above}, {"ę", "e", mark::below}, {"ł", "l", mark::across},
        {"ń", "n", mark::above}, {"ó", "o", mark::above}, {"ś", "s", mark::above}, {"ź", "z", mark::above},
        {"ż", "z", mark::above}, {"Ą", "A", mark::below}, {"Ć", "C", mark::above}, {"Ę", "E", mark::below},
        {"Ł", "L", mark::across}, {"Ń", "N", mark::above}, {"Ó", "O", mark::above}, {"Ś", "S", mark::above},
        {"Ź", "Z", mark::above}, {"Ż", "Z", mark::above},
    };
    for (FONT *font : {f12, f16, f18}) {
        const pixel_set missing = ink_in_box(font, utf8_of(allegro_404_char)).pixels;
        for (const letter &l : letters) {
            const std::string bytes = l.text;
            ASSERT_EQ(bytes.size(), 2u) << l.text;
            const text_ink ink = ink_in_box(font, bytes), base = ink_in_box(font, l.base);
            const std::string as_latin_1 =
                utf8_of(static_cast<unsigned char>(bytes[0])) + utf8_of(static_cast<unsigned char>(bytes[1]));
            EXPECT_NE(ink.pixels, missing) << l.text;
            EXPECT_NE(ink.pixels, ink_in_box(font, as_latin_1).pixels) << l.text;
            switch (l.where) {
            case mark::above:
                EXPECT_LT(ink.top, base.top) << l.text;
                EXPECT_EQ(ink.bottom, base.bottom) << l.text;
                break;
            case mark::below:
                EXPECT_EQ(ink.top, base.top) << l.text;
                EXPECT_GT(ink.bottom, base.bottom) << l.text;
                break;
            case mark::across:
                EXPECT_EQ(ink.top, base.top) << l.text;
                EXPECT_EQ(ink.bottom, base.bottom) << l.text;
                EXPECT_GT(ink.pixels.size(), base.pixels.size()) << l.text;
                break;
            }
        }
    }
}

// A title line is revealed 13 columns a character and shows only its own
// rows: no glyph of F16 is wider or reaches lower.
TEST_F(art, title_font_fits_its_typed_columns)
{
    for (int c : printable_codes()) {
        const text_ink glyph = ink_in_box(f16, utf8_of(c));
        EXPECT_LE(glyph.width, reveal_steps_per_char) << code_name(c);
        EXPECT_LT(glyph.bottom, title_line_step) << code_name(c);
    }
}

// Rules lines stand a line step apart, each with its shadow, and never touch:
// no pixel of one line's ink or shadow lies in or beside (8-adjacent to) the
// next line's, whatever letters meet. Measured over every glyph's rows, and
// shown on the worst pair: a line of every glyph that reaches below the
// baseline over a line of every glyph that rises above the capitals.
TEST_F(art, rules_lines_never_touch_with_their_shadows)
{
    int top = 1 << 20, bottom = -1, top_code = 0, bottom_code = 0;
    const text_ink capital = ink_in_box(f16, "H");
    std::string descending, rising;
    for (int c : printable_codes()) {
        const text_ink glyph = ink_in_box(f16, utf8_of(c));
        if (glyph.pixels.empty())
            continue;
        if (glyph.top < top) {
            top = glyph.top;
            top_code = c;
        }
        if (glyph.bottom > bottom) {
            bottom = glyph.bottom;
            bottom_code = c;
        }
        if (glyph.bottom > capital.bottom)
            descending += utf8_of(c);
        if (glyph.top < capital.top)
            rising += utf8_of(c);
    }
    const int shadow_bottom = bottom + text_shadow_offset.y;
    const int blank_rows = top + rules_line_step - shadow_bottom - 1;
    std::printf("F16 ink rows %d (%s) to %d (%s), shadow to %d, capitals %d to %d; "
                "%d blank row(s) between rules lines\n",
                top, code_name(top_code).c_str(), bottom, code_name(bottom_code).c_str(), shadow_bottom, capital.top,
                capital.bottom, blank_rows);
    EXPECT_GE(blank_rows, 1);

    for (const char *letter : {"ą", "ę", "ç", "g", "j", "p", "q", "y"})
        EXPECT_NE(descending.find(letter), std::string::npos) << letter;
    for (const char *letter : {"Ć", "Ń", "Ó", "Ś", "Ź", "Ż", "Å", "Ñ", "Ŵ"})
        EXPECT_NE(rising.find(letter), std::string::npos) << letter;
    const pixel_set upper = ink_in_box(f16, descending, {0, 0}, true).pixels;
    const pixel_set lower = ink_in_box(f16, rising, {0, rules_line_step}, true).pixels;
    int touching = 0;
    for (const auto &p : lower)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                touching += int(upper.count({p.first + dx, p.second + dy}));
    EXPECT_EQ(touching, 0);
}

// In every language the label's ink, shadow included, stands inside the
// frame and in its middle, within the column the ink's own sides may differ.
TEST_F(art, continue_label_sits_centred_inside_its_frame)
{
    for (const language_table *l : languages()) {
        const char *label = l->continue_label.text;
        SCOPED_TRACE(label);
        const ink_box ink = ink_of(f16, label, continue_label_at(f16, label));
        ASSERT_GT(ink.pixels, 0);
        EXPECT_GT(ink.x0, continue_frame_top_left.x);
        EXPECT_GT(ink.y0, continue_frame_top_left.y);
        EXPECT_LT(ink.x1 + 1, continue_frame_bottom_right.x);
        EXPECT_LT(ink.y1 + 1, continue_frame_bottom_right.y);
        const int left = ink.x0 - continue_frame_top_left.x, right = continue_frame_bottom_right.x - (ink.x1 + 1);
        EXPECT_LE(std::abs(left - right), 2) << left << " columns to the left, " << right << " to the right";
    }
}

TEST_F(art, remaining_count_fits_its_area)
{
    for (int n : {45, 10, 9, 1}) {
        const std::string text = std::to_string(n);
        const region r = text_rect(f18, text.c_str(), n >= 10 ? count_text_wide : count_text_narrow);
        EXPECT_GE(r.x, count_area.x) << n;
        EXPECT_GE(r.y, count_area.y) << n;
        EXPECT_LE(r.x + r.w, count_area.x + count_area.w) << n;
        EXPECT_LE(r.y + r.h, count_area.y + count_area.h) << n;
    }
}

TEST_F(art, level_numbers_fit_their_strip)
{
    const region &s = level_number_strip;
    for (int level = 1; level <= level_count; ++level) {
        const ink_box ink = ink_of(f12, std::to_string(level).c_str(), level_number_at(level), true);
        ASSERT_GT(ink.pixels, 0) << level;
        EXPECT_GE(ink.y0, s.y) << level;
        EXPECT_LT(ink.y1, s.y + s.h) << level;
        EXPECT_GE(ink.x0, s.x) << level;
        EXPECT_LT(ink.x1, s.x + s.w) << level;
    }
}

TEST_F(art, speed_label_stands_above_the_button)
{
    const ink_box ink = ink_of(f12, "SPEED", speed_label_at);
    ASSERT_GT(ink.pixels, 0);
    EXPECT_LT(ink.y1, speed_button_at.y);
}

// "SPEED" lies inside its plate with room to spare: beside and above its ink
// the plate's ground goes on for at least two pixels, and then a rim closes
// it (a label running into a neighbouring well finds no rim).
TEST_F(art, speed_label_keeps_clear_of_its_plate_rim)
{
    constexpr int min_spare = 2, reach = 16;
    const ink_box ink = ink_of(f12, "SPEED", speed_label_at);
    ASSERT_GT(ink.pixels, 0);
    const rgb ground = pixel_rgb(game_picture, ink.x0, ink.y0);
    auto ground_run = [&](int x, int y, int dx, int dy) {
        int n = 0;
        while (n < reach && contrast(pixel_rgb(game_picture, x + dx * (n + 1), y + dy * (n + 1)), ground) < 1.08)
            ++n;
        return n;
    };
    int left = reach, right = reach, top = reach;
    for (int y = ink.y0; y <= ink.y1; ++y) {
        left = std::min(left, ground_run(ink.x0, y, -1, 0));
        right = std::min(right, ground_run(ink.x1, y, 1, 0));
    }
    for (int x = ink.x0; x <= ink.x1; ++x)
        top = std::min(top, ground_run(x, ink.y0, 0, -1));
    std::printf("SPEED spare pixels: left %d, right %d, top %d\n", left, right, top);
    for (int spare : {left, right, top}) {
        EXPECT_GE(spare, min_spare);
        EXPECT_LT(spare, reach);
    }
}

// The completion caption is stretched from its sprite to 220 x 24: every
// stroke of its lettering still comes out at least two pixels wide.
TEST_F(art, completion_caption_strokes_survive_the_stretch)
{
    const int mask = make_colour(mask_colour);
    bitmap_ptr shown(create_bitmap(caption_width, caption_height));
    clear_to_color(shown.get(), mask);
    masked_stretch_blit(sheet, shown.get(), caption_sprite.x, caption_sprite.y, caption_sprite.w, caption_sprite.h,
                        0, 0, caption_width, caption_height);
    // The lettering is light on a dark plate.
    auto letter = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < caption_width && y < caption_height &&
               getpixel(shown.get(), x, y) != mask && luminance(pixel_rgb(shown.get(), x, y)) > 0.4;
    };
    // A stroke two pixels wide or more puts each of its pixels in a 2 x 2
    // square of lettering.
    int letters = 0, thin = 0;
    for (int y = 0; y < caption_height; ++y)
        for (int x = 0; x < caption_width; ++x) {
            if (!letter(x, y))
                continue;
            ++letters;
            bool in_square = false;
            for (int sy = y - 1; sy <= y; ++sy)
                for (int sx = x - 1; sx <= x; ++sx)
                    in_square = in_square || (letter(sx, sy) && letter(sx + 1, sy) && letter(sx, sy + 1) &&
                                              letter(sx + 1, sy + 1));
            thin += !in_square;
        }
    std::printf("caption: %d of %d lettering pixels on strokes thinner than 2 px after the stretch\n", thin, letters);
    EXPECT_EQ(thin, 0);
    EXPECT_GT(letters, caption_width);
}

// --- legibility -------------------------------------------------------------------

TEST_F(art, text_contrasts_with_the_picture_beneath)
{
    BITMAP *title = f.title;
    const region continue_interior{continue_frame_top_left.x + 1, continue_frame_top_left.y + 1,
                                   continue_frame_bottom_right.x - continue_frame_top_left.x - 1,
                                   continue_frame_bottom_right.y - continue_frame_top_left.y - 1};
    struct place
    {
        const char *what;
        BITMAP *picture;
        region area;
        rgb colour;
    };
    const place places[] = {
        {"title lines", title, title_text_area, title_line_colour},
        {"rules lines", title, rules_text_area, rules_text_colour},
        {"DALEJ", title, bounding(text_rect(f16, "DALEJ", continue_label_at(f16, "DALEJ")), continue_interior),
         continue_label_colour},
        {"remaining count", game_picture,
         bounding(text_rect(f18, "45", count_text_wide), text_rect(f18, "8", count_text_narrow)),
         count_colour},
        {"level numbers", game_picture, level_number_strip, level_number_colour},
        {"SPEED", game_picture, text_rect(f12, "SPEED", speed_label_at), speed_label_colour},
        {"finale hint", game_picture, text_rect(f12, home_language().escape_hint.text, esc_hint_at), esc_hint_colour},
    };
    for (const place &p : places) {
        const double ratio = weakest_contrast(p.picture, p.area, p.colour);
        std::printf("contrast %-16s %5.2f\n", p.what, ratio);
        EXPECT_GE(ratio, 4.5) << p.what;
    }
}

// --- sheet, pointer, finale -------------------------------------------------------

TEST_F(art, sprites_keep_to_their_regions)
{
    ASSERT_GE(sheet->w, sprite_sheet_min_width);
    ASSERT_GE(sheet->h, sprite_sheet_min_height);
    const region tiles{0, tile_strip_y, cell_size * tile_colours + 1, goal_tile_size};
    const region regions[] = {tiles,           close_button_sprite, close_button_lit_sprite, speed_button_sprite,
                              marker_box_sprite, side_ornament_sprite, heading_sprite,        banner_sprite,
                              caption_sprite,  finale_figure_sprite, finale_caption_sprite, mute_mark_sprite};
    const int mask = make_colour(mask_colour);
    std::vector<int> opaque(std::size(regions), 0);
    for (int y = 0; y < sheet->h; ++y)
        for (int x = 0; x < sheet->w; ++x) {
            const int c = getpixel(sheet, x, y);
            bool in_any = false;
            for (size_t i = 0; i < std::size(regions); ++i)
                if (inside(regions[i], x, y)) {
                    in_any = true;
                    opaque[i] += c != mask;
                }
            if (!in_any) {
                ASSERT_EQ(c, mask) << "(" << x << ", " << y << ") lies in no region";
            }
        }
    for (size_t i = 0; i < std::size(regions); ++i)
        EXPECT_GT(opaque[i], regions[i].w * regions[i].h / 10) << "region " << i;
}

TEST_F(art, pointer_is_an_outlined_arrow_with_its_tip_at_the_hot_spot)
{
    BITMAP *arrow = f.pointer;
    const int mask = make_colour(mask_colour);
    auto opaque = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < arrow->w && y < arrow->h && getpixel(arrow, x, y) != mask;
    };
    ASSERT_TRUE(opaque(0, 0));
    int light = 0;
    for (int y = 0; y < arrow->h; ++y)
        for (int x = 0; x < arrow->w; ++x) {
            if (!opaque(x, y))
                continue;
            const double l = luminance(pixel_rgb(arrow, x, y));
            const bool edge = !opaque(x - 1, y) || !opaque(x + 1, y) || !opaque(x, y - 1) || !opaque(x, y + 1);
            if (edge) {
                EXPECT_LT(l, 0.05) << "outline pixel (" << x << ", " << y << ")";
            }
            light += l > 0.5;
        }
    EXPECT_GT(light, 30);
}

// Inside the frame the foreground strip hides the traveller's legs at most:
// the head and shoulders show at every step of the crossing.
TEST_F(art, finale_strip_leaves_the_figure_visible)
{
    BITMAP *finale = f.finale;
    const region &figure_region = finale_figure_sprite;
    const int mask = make_colour(mask_colour);
    constexpr int head_rows = 40;
    for (int p = 0; p <= crossing_last_position; p += 19) {
        int figure = 0, shown = 0;
        for (int fy = 0; fy < figure_region.h; ++fy)
            for (int fx = 0; fx < figure_region.w; ++fx) {
                const int x = crossing_start_x - p + fx;
                if (x < board_x || x >= closing_column_x ||
                    getpixel(sheet, figure_region.x + fx, figure_region.y + fy) == mask)
                    continue;
                const int sx = x - foreground_strip_at.x;
                const int sy = crossing_band_y + fy - foreground_strip_at.y;
                const bool covered = getpixel(finale, sx, sy) != mask;
                ++figure;
                shown += !covered;
                if (fy < head_rows) {
                    EXPECT_FALSE(covered) << "position " << p << " figure pixel (" << fx << ", " << fy << ")";
                }
            }
        const bool whole_inside = crossing_start_x - p >= board_x &&
                                  crossing_start_x - p + figure_region.w <= closing_column_x;
        if (whole_inside) {
            EXPECT_GE(shown, figure / 2) << "position " << p;
        }
    }
}

// Over the frame's sides and the margins the strip is opaque and shows the
// game background itself, so the traveller walks out from behind the right
// side of the frame and back behind the left one.
TEST_F(art, finale_strip_is_the_frame_where_it_covers_the_frame)
{
    BITMAP *finale = f.finale;
    const int mask = make_colour(mask_colour);
    int side = 0, opaque = 0, same = 0;
    for (int y = crossing_band_y; y < crossing_band_y + crossing_band_height; ++y)
        for (int x = foreground_strip_at.x; x < screen_width; ++x) {
            if (x >= board_x && x < closing_column_x)
                continue;
            const int strip = getpixel(finale, x - foreground_strip_at.x, y - foreground_strip_at.y);
            ++side;
            opaque += strip != mask;
            same += strip == getpixel(game_picture, x, y);
        }
    std::printf("strip over the frame sides: %.1f %% opaque, %.1f %% the game background\n", 100.0 * opaque / side,
                100.0 * same / side);
    EXPECT_EQ(opaque, side);
    EXPECT_EQ(same, side);
}

// The traveller's outline against the night it passes, seen at every tenth
// step of the crossing. The outline is two pixels deep, a moonlit rim and
// the ink line within it: against each pixel of the scene behind that
// touches the figure (the strip in front hides, it is not the ground the
// figure is read against) the outline next to it must stand out, the rim
// against the dark, the ink against a lit window or a star.
TEST_F(art, finale_figure_outline_stands_out_from_the_night)
{
    BITMAP *finale = f.finale;
    const region &fig = finale_figure_sprite;
    const int mask = make_colour(mask_colour);
    auto in_figure = [&](int fx, int fy) {
        return fx >= 0 && fy >= 0 && fx < fig.w && fy < fig.h && getpixel(sheet, fig.x + fx, fig.y + fy) != mask;
    };
    bitmap_ptr band(create_bitmap(screen_width, crossing_band_height));
    std::vector<double> ratios;
    for (int p = 0; p <= crossing_last_position; p += 10) {
        const int at = crossing_start_x - p;
        blit(game_picture, band.get(), 0, crossing_band_y, 0, 0, screen_width, crossing_band_height);
        masked_blit(sheet, band.get(), fig.x, fig.y, at, 0, fig.w, fig.h);
        masked_blit(finale, band.get(), 0, 0, foreground_strip_at.x, 0, screen_width, crossing_band_height);
        for (int fy = 0; fy < fig.h; ++fy)
            for (int fx = 0; fx < fig.w; ++fx) {
                const int x = at + fx;
                if (!in_figure(fx, fy) || x < 0 || x >= screen_width)
                    continue;
                if (getpixel(band.get(), x, fy) != getpixel(sheet, fig.x + fx, fig.y + fy))
                    continue;  // behind the strip
                const rgb edge = pixel_rgb(band.get(), x, fy);
                for (point d : {point{-1, 0}, point{1, 0}, point{0, -1}, point{0, 1}}) {
                    const int nx = x + d.x, ny = fy + d.y;
                    if (in_figure(fx + d.x, fy + d.y) || nx < foreground_strip_at.x || nx >= screen_width ||
                        ny < 0 || ny >= crossing_band_height ||
                        getpixel(finale, nx - foreground_strip_at.x, ny) != mask)
                        continue;
                    const rgb beside = pixel_rgb(band.get(), nx, ny);
                    double ratio = contrast(edge, beside);
                    for (int qy = fy - 1; qy <= fy + 1; ++qy)
                        for (int qx = fx - 1; qx <= fx + 1; ++qx)
                            if (in_figure(qx, qy) && at + qx >= 0 && at + qx < screen_width)
                                ratio = std::max(ratio, contrast(pixel_rgb(band.get(), at + qx, qy), beside));
                    ratios.push_back(ratio);
                }
            }
    }
    ASSERT_FALSE(ratios.empty());
    std::sort(ratios.begin(), ratios.end());
    std::printf("figure outline against the scene: weakest %.2f, 1st percentile %.2f, median %.2f\n", ratios.front(),
                ratios[ratios.size() / 100], ratios[ratios.size() / 2]);
    EXPECT_GE(ratios.front(), 3.0);
}

// --- text and click ---------------------------------------------------------------

// Each language's text file: 40 CR LF lines of UTF-8, the shown ones its
// table's words, each within its place as the game's own font prints it.
TEST_F(art, each_text_file_has_40_crlf_lines_of_its_words_that_fit)
{
    for (const language_table *l : languages()) {
        SCOPED_TRACE(l->code);
        std::ifstream in(data_file(language_file(*l, text_file).c_str()), std::ios::binary);
        const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_TRUE(is_utf8(all));
        std::vector<std::string> lines;
        for (size_t at = 0; at < all.size();) {
            const size_t end = all.find("\r\n", at);
            ASSERT_NE(end, std::string::npos) << "line " << lines.size() + 1 << " has no CR LF";
            lines.push_back(all.substr(at, end - at));
            at = end + 2;
        }
        ASSERT_EQ(lines.size(), size_t(text_slot_count));
        for (int s = 1; s < credit_slot; ++s) {
            const std::string &line = lines[size_t(s)];
            EXPECT_EQ(line, l->title[s - 1].text);
            EXPECT_LE(title_lines_at.x + text_length(f16, line.c_str()), title_right) << "line " << s + 1;
        }
        EXPECT_LE(title_lines_at.x + text_length(f16, l->credit.text), title_right) << "credit";
        int rules_text = 0;
        for (int i = 0; i < rules_line_count; ++i) {
            const std::string &line = lines[size_t(rules_first_slot + i)];
            EXPECT_EQ(line, l->rules[i].text);
            EXPECT_LT(rules_lines_at.x + text_length(f16, line.c_str()), rules_right)
                << "line " << rules_first_slot + i + 1;
            rules_text += !line.empty();
        }
        EXPECT_GE(rules_text, rules_line_count / 2);
        EXPECT_LE(esc_hint_at.x + text_length(f12, l->escape_hint.text), screen_width);
    }
}

TEST_F(art, click_is_a_short_16_bit_sample)
{
    SAMPLE *s = load_sample(data_file("muz/snd1.wav").c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->bits, 16);
    EXPECT_EQ(s->stereo, 0);
    const double seconds = double(s->len) / s->freq;
    EXPECT_GE(seconds, 0.03);
    EXPECT_LE(seconds, 0.06);
    // Allegro keeps 16-bit samples unsigned, silence at 0x8000.
    const unsigned short *data = static_cast<const unsigned short *>(s->data);
    int peak = 0;
    for (unsigned long i = 0; i < s->len; ++i)
        peak = std::max(peak, std::abs(int(data[i]) - 0x8000));
    EXPECT_GT(peak, 0x8000 / 4);
    EXPECT_LT(peak, 0x8000 - 1);
    destroy_sample(s);
}
