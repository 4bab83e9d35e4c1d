// SPDX-License-Identifier: MIT
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets.h"
#include "file_formats.h"
#include "text_check.h"
#include "typefaces.h"

// Mono bitmap fonts in the layout Allegro grabs glyphs from: an 8-bit image
// of boxes ringed by index 255, one box per character from ' ' to '~' read
// left to right and top to bottom, each box as wide as its character's
// advance and as high as the font. Index 0 is the transparent ground and
// index 1 the ink, so the font takes the colour it is printed in.
constexpr unsigned char ground_index = 0;
constexpr unsigned char ink_index = 1;
constexpr unsigned char separator_index = 255;
constexpr rgb separator_colour{255, 255, 0};
constexpr int first_char = 32;
constexpr int last_char = 126;
constexpr int boxes_per_row = 16;

struct font_spec
{
    const char *file_name;  // of the PCX
    const char *face;       // DejaVu file
    int pixel_size;
    int height;       // rows of every box
    int baseline;     // row the glyphs stand on
    int max_advance;  // the widest a box may be; wider glyphs are condensed
};

// F16: title lines are revealed 13 columns per character on 25-row lines,
// rules lines stand 20 rows apart and "DALEJ" must sit inside its frame,
// whose inside starts 5 rows below where it is printed: the capitals take
// rows 9..19, which centres "DALEJ" in its frame and the speed digit on its
// button; the rows above them stay blank, so lines 20 rows apart never touch.
// F12: the level number is printed one row above its 14-row strip.
// F18: the count of wrong cells, two digits in a 50 x 40 area.
// Only F16 has a width to keep; the others take their natural advances.
static const font_spec font_specs[] = {
    {"F12.pcx", "DejaVuSans-Bold.ttf", 12, 14, 11, 16},
    {"F16.pcx", "DejaVuSans-Bold.ttf", 15, 24, 20, 13},
    {"F18.pcx", "DejaVuSans-Bold.ttf", 26, 28, 21, 32},
};

struct glyph_box
{
    int width = 0;
    std::vector<unsigned char> ink;  // width x height, 1 where inked
};

static bool render_glyph(FT_Face face, const font_spec &s, int ch, int x_size, glyph_box &out)
{
    if (FT_Set_Pixel_Sizes(face, FT_UInt(x_size), FT_UInt(s.pixel_size)) != 0 ||
        FT_Load_Char(face, FT_ULong(ch), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
        throw std::runtime_error(std::string("cannot render '") + char(ch) + "' for " + s.file_name);
    const FT_GlyphSlot g = face->glyph;
    const FT_Bitmap &b = g->bitmap;
    const int shift = g->bitmap_left < 0 ? -g->bitmap_left : 0;
    const int left = g->bitmap_left + shift;
    out.width = std::max(int((g->advance.x + 32) >> 6) + shift, left + int(b.width));
    if (out.width > s.max_advance)
        return false;
    out.ink.assign(size_t(out.width) * s.height, 0);
    // A glyph reaching below the box (a long bar or underscore) is lifted
    // to fit rather than cut.
    int top = s.baseline - g->bitmap_top;
    top -= std::max(0, top + int(b.rows) - s.height);
    if (top < 0)
        throw std::runtime_error(std::string("'") + char(ch) + "' is taller than the rows of " + s.file_name);
    for (int row = 0; row < int(b.rows); ++row) {
        const unsigned char *line = b.buffer + row * b.pitch;
        for (int col = 0; col < int(b.width); ++col)
            if (line[col / 8] & (0x80 >> (col % 8)))
                out.ink[size_t(top + row) * out.width + left + col] = 1;
    }
    return true;
}

// Glyphs too wide for the box limit are set again at a narrower width, so
// they keep their height and hinting instead of being cut.
static glyph_box make_glyph(FT_Face face, const font_spec &s, int ch)
{
    glyph_box g;
    for (int x_size = s.pixel_size; x_size > s.pixel_size / 2; --x_size)
        if (render_glyph(face, s, ch, x_size, g))
            return g;
    throw std::runtime_error(std::string("'") + char(ch) + "' is too wide for " + s.file_name);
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
        for (int ch = first_char; ch <= last_char; ++ch)
            glyphs.push_back(make_glyph(face, s, ch));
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
