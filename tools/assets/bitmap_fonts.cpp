// SPDX-License-Identifier: MIT
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets.h"
#include "file_formats.h"
#include "screens/title.h"
#include "text_check.h"
#include "typefaces.h"

// Mono bitmap fonts in the layout Allegro grabs glyphs from: an 8-bit image
// of boxes ringed by index 255, one box per code point from U+0020 to
// U+017F (ASCII, Latin-1 and Latin Extended-A, so Polish and most European
// languages) read left to right and top to bottom, each box as wide as its
// character's advance and as high as the font. Index 0 is the transparent
// ground and index 1 the ink, so the font takes the colour it is printed in.
constexpr unsigned char ground_index = 0;
constexpr unsigned char ink_index = 1;
constexpr unsigned char separator_index = 255;
constexpr rgb separator_colour{255, 255, 0};
constexpr char32_t first_char = U' ';
constexpr char32_t last_char = U'\u017F';
// The grabber makes one unbroken range, so the controls between ASCII and
// Latin-1 take boxes too: blank ones, as wide as a space.
constexpr char32_t first_control = U'\u007F';
constexpr char32_t last_control = U'\u009F';
constexpr int boxes_per_row = 16;

struct font_spec
{
    const char *file_name;  // of the PCX
    const char *face;       // DejaVu file
    int pixel_size;
    int height;       // rows of every box
    int baseline;     // row the glyphs stand on
    int max_advance;  // the widest a box may be; wider glyphs are condensed
    int top_row;      // the highest row ink may take; marks above it are lowered
};

// Rules lines stand rules_line_step rows apart, each with its shadow one row
// lower: the lowest ink a box holds and the shadow under it keep a blank row
// above the highest ink of the next line.
constexpr int f16_height = 24;
constexpr int shadow_drop = 1;
constexpr int f16_top_row = f16_height - 1 + shadow_drop + 2 - rules_line_step;

// F16: title lines are revealed 13 columns per character on 25-row lines,
// rules lines stand 20 rows apart and "DALEJ" must sit inside its frame,
// whose inside starts 5 rows below where it is printed: the capitals take
// rows 9..19, which centres "DALEJ" in its frame and the speed digit on its
// button; only marks rise above them, to f16_top_row at most.
// F12: the level number is printed one row above its 14-row strip.
// F18: the count of wrong cells, two digits in a 50 x 40 area.
// F12 and F18 keep no rows above their capitals for marks: most capitals
// with marks are set a row or so shorter to make room.
// Only F16 has a width to keep; the others take their natural advances.
static const font_spec font_specs[] = {
    {"F12.pcx", "DejaVuSans-Bold.ttf", 12, 14, 11, 16, 0},
    {"F16.pcx", "DejaVuSans-Bold.ttf", 15, f16_height, 20, 13, f16_top_row},
    {"F18.pcx", "DejaVuSans-Bold.ttf", 26, 28, 21, 32, 0},
};

struct glyph_box
{
    int width = 0;
    std::vector<unsigned char> ink;  // width x height, 1 where inked
};

using ink_row = std::vector<unsigned char>;  // 1 where inked

// A glyph as FreeType renders it: its rows of ink from box row `top` down,
// each starting `left` columns into a box `width` wide.
struct rendered_glyph
{
    int width = 0;
    int left = 0;
    int top = 0;
    std::vector<ink_row> rows;
};

static std::string char_name(char32_t ch)
{
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", unsigned(ch));
    return name;
}

static rendered_glyph render_glyph(FT_Face face, const font_spec &s, char32_t ch, int x_size, int y_size)
{
    if (FT_Set_Pixel_Sizes(face, FT_UInt(x_size), FT_UInt(y_size)) != 0 ||
        FT_Load_Char(face, FT_ULong(ch), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
        throw std::runtime_error("cannot render " + char_name(ch) + " for " + s.file_name);
    const FT_GlyphSlot g = face->glyph;
    const FT_Bitmap &b = g->bitmap;
    const int shift = g->bitmap_left < 0 ? -g->bitmap_left : 0;
    rendered_glyph out;
    out.left = g->bitmap_left + shift;
    out.width = std::max(int((g->advance.x + 32) >> 6) + shift, out.left + int(b.width));
    // A glyph reaching below the box (a long bar or underscore) is lifted
    // to fit rather than cut.
    out.top = s.baseline - g->bitmap_top;
    out.top -= std::max(0, out.top + int(b.rows) - s.height);
    for (int row = 0; row < int(b.rows); ++row) {
        const unsigned char *line = b.buffer + row * b.pitch;
        ink_row &r = out.rows.emplace_back(b.width, 0);
        for (int col = 0; col < int(b.width); ++col)
            r[size_t(col)] = (line[col / 8] & (0x80 >> (col % 8))) != 0;
    }
    return out;
}

// Fewer rows and an acute reads as a dot or a bar.
constexpr int mark_min_rows = 2;

// DejaVu sets the marks over capitals higher than a box may have rows for.
// The ink above the glyph's first blank row, its mark, moves down to the
// highest row allowed, a blank row still parting it from its letter; when
// fewer rows are left there than it has, its middle rows go (a tilde keeps
// both its turns). False when the mark would lose more than that, or when
// no blank row parts it from its letter: the glyph is then set shorter.
static bool fit_marks(rendered_glyph &g, const font_spec &s)
{
    if (g.top >= s.top_row)
        return true;
    const auto inked = [](const ink_row &r) { return std::find(r.begin(), r.end(), 1) != r.end(); };
    const auto gap = std::find_if_not(g.rows.begin(), g.rows.end(), inked);
    const auto letter = std::find_if(gap, g.rows.end(), inked);
    if (letter == g.rows.end())
        return false;
    const int mark_rows = int(gap - g.rows.begin());
    const int letter_top = g.top + int(letter - g.rows.begin());
    const int kept = std::min(mark_rows, letter_top - 1 - s.top_row);
    if (kept < std::min(mark_rows, mark_min_rows))
        return false;
    std::vector<ink_row> rows(g.rows.begin(), g.rows.begin() + (kept + 1) / 2);
    rows.insert(rows.end(), gap - kept / 2, gap);
    rows.resize(size_t(letter_top - s.top_row), ink_row(g.rows.front().size(), 0));
    rows.insert(rows.end(), letter, g.rows.end());
    g.top = s.top_row;
    g.rows = std::move(rows);
    return true;
}

static glyph_box boxed(const rendered_glyph &g, const font_spec &s)
{
    glyph_box out;
    out.width = g.width;
    out.ink.assign(size_t(g.width) * s.height, 0);
    for (size_t row = 0; row < g.rows.size(); ++row)
        for (size_t col = 0; col < g.rows[row].size(); ++col)
            if (g.rows[row][col])
                out.ink[(size_t(g.top) + row) * size_t(g.width) + size_t(g.left) + col] = 1;
    return out;
}

// Glyphs too wide for the box limit are set again at a narrower width, and
// glyphs too tall for the rows at a lower height, so they keep their
// hinting instead of being cut.
static glyph_box make_glyph(FT_Face face, const font_spec &s, char32_t ch)
{
    if (FT_Get_Char_Index(face, FT_ULong(ch)) == 0)
        throw std::runtime_error(std::string(s.face) + " has no glyph for " + char_name(ch));
    for (int y_size = s.pixel_size; y_size > s.pixel_size / 2; --y_size)
        for (int x_size = s.pixel_size; x_size > s.pixel_size / 2; --x_size) {
            rendered_glyph g = render_glyph(face, s, ch, x_size, y_size);
            if (g.width > s.max_advance)
                continue;
            if (fit_marks(g, s))
                return boxed(g, s);
            break;
        }
    throw std::runtime_error(char_name(ch) + " does not fit the boxes of " + s.file_name);
}

static glyph_box blank_box(int width, const font_spec &s)
{
    glyph_box out;
    out.width = width;
    out.ink.assign(size_t(width) * s.height, 0);
    return out;
}

// The hinter sets a few marks askew at these sizes (an acute as a hook, a
// circumflex lopsided): those glyphs take the same mark as it stands over
// another letter, centred where their own stood.
struct borrowed_mark
{
    const char *file_name;  // of the font
    char32_t glyph;
    char32_t donor;
};
static const borrowed_mark borrowed_marks[] = {
    {"F12.pcx", U'Õ', U'Ñ'}, {"F16.pcx", U'È', U'À'}, {"F16.pcx", U'Ć', U'Ś'}, {"F16.pcx", U'Ê', U'Ô'},
    {"F16.pcx", U'Ĉ', U'Ô'}, {"F16.pcx", U'Ĝ', U'Ô'}, {"F16.pcx", U'Ŝ', U'Ô'}, {"F16.pcx", U'Č', U'Š'},
    {"F16.pcx", U'Ň', U'Š'}, {"F16.pcx", U'Ğ', U'Ă'},
};

// Where a glyph's mark lies: the ink above its first blank row.
struct ink_span
{
    int top = 0, bottom = -1, left = 1 << 20, right = -1;
};

static ink_span mark_of(const glyph_box &g, const font_spec &s)
{
    const auto inked = [&](int row, int col) { return g.ink[size_t(row) * g.width + col] != 0; };
    ink_span m;
    for (int row = 0; row < s.height; ++row) {
        bool any = false;
        for (int col = 0; col < g.width; ++col)
            if (inked(row, col)) {
                any = true;
                m.left = std::min(m.left, col);
                m.right = std::max(m.right, col);
            }
        if (any && m.bottom < 0)
            m.top = row;
        if (any)
            m.bottom = row;
        else if (m.bottom >= 0)
            break;
    }
    return m;
}

static void take_mark(glyph_box &g, const glyph_box &donor, const font_spec &s, const std::string &name)
{
    const ink_span own = mark_of(g, s), theirs = mark_of(donor, s);
    const int dx = (own.left + own.right - theirs.left - theirs.right) / 2;
    const int dy = own.bottom - theirs.bottom;
    if (own.bottom < 0 || theirs.bottom < 0 || theirs.top + dy < s.top_row || theirs.left + dx < 0 ||
        theirs.right + dx >= g.width)
        throw std::runtime_error("the mark borrowed for " + name + " does not fit");
    for (int row = own.top; row <= own.bottom; ++row)
        std::fill_n(g.ink.begin() + row * g.width, g.width, 0);
    for (int row = theirs.top; row <= theirs.bottom; ++row)
        for (int col = theirs.left; col <= theirs.right; ++col)
            if (donor.ink[size_t(row) * donor.width + col])
                g.ink[size_t(row + dy) * g.width + col + dx] = 1;
}

static indexed_picture lay_out_boxes(const font_spec &s, const std::vector<glyph_box> &glyphs)
{
    const int rows = (int(glyphs.size()) + boxes_per_row - 1) / boxes_per_row;
    int width = 0;
    for (int r = 0; r < rows; ++r) {
        int w = 1;
        for (int i = r * boxes_per_row; i < std::min(int(glyphs.size()), (r + 1) * boxes_per_row); ++i)
            w += glyphs[size_t(i)].width + 1;
        width = std::max(width, w);
    }
    indexed_picture p;
    p.width = width;
    p.height = 1 + rows * (s.height + 1);
    p.index.assign(size_t(p.width) * p.height, separator_index);
    p.palette[ink_index] = {255, 255, 255};
    p.palette[separator_index] = separator_colour;
    int x = 1, y = 1;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        if (i > 0 && i % boxes_per_row == 0) {
            x = 1;
            y += s.height + 1;
        }
        const glyph_box &g = glyphs[i];
        for (int gy = 0; gy < s.height; ++gy)
            for (int gx = 0; gx < g.width; ++gx)
                p.index[size_t(y + gy) * p.width + x + gx] =
                    g.ink[size_t(gy) * g.width + gx] ? ink_index : ground_index;
        x += g.width + 1;
    }
    return p;
}

bitmap_fonts write_bitmap_fonts(const std::string &dir)
{
    bitmap_fonts written;
    FT_Library library;
    if (FT_Init_FreeType(&library) != 0)
        throw std::runtime_error("cannot start FreeType");
    for (const font_spec &s : font_specs) {
        FT_Face face;
        const std::string path = dejavu_file(s.face);
        if (FT_New_Face(library, path.c_str(), 0, &face) != 0)
            throw std::runtime_error("cannot read the font " + path);
        std::vector<glyph_box> glyphs;
        const int space_width = make_glyph(face, s, U' ').width;
        for (char32_t ch = first_char; ch <= last_char; ++ch)
            glyphs.push_back(ch >= first_control && ch <= last_control ? blank_box(space_width, s)
                                                                       : make_glyph(face, s, ch));
        for (const borrowed_mark &b : borrowed_marks)
            if (std::string(b.file_name) == s.file_name)
                take_mark(glyphs[b.glyph - first_char], glyphs[b.donor - first_char], s,
                          char_name(b.glyph) + " of " + s.file_name);
        write_pcx(dir + "/" + s.file_name, lay_out_boxes(s, glyphs));
        FT_Done_Face(face);
        bitmap_font_metrics &m = written[s.file_name];
        m.first = first_char;
        for (const glyph_box &g : glyphs)
            m.advances.push_back(g.width);
    }
    FT_Done_FreeType(library);
    return written;
}
