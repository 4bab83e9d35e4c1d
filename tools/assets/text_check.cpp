// SPDX-License-Identifier: MIT
#include "text_check.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <stdexcept>

#include "resources/utf8.h"
#include "screens/finale.h"
#include "screens/title.h"
#include "typefaces.h"

// Checks one language's texts by two routes. Texts shown in the game's bitmap fonts go through
// check_text(), which adds up advances and compares the sum with the limits of a place; words
// drawn into pictures are only looked up, character by character, in their FreeType face. Faults
// in a text are collected as complaints, so one run reports them for all texts, while a FreeType
// or font file failure throws.
std::string at_line(const table_text &t, const std::string &what)
{
    return std::string(t.file) + ":" + std::to_string(t.line) + ": " + what;
}

namespace {

// Where a text is shown and what it may take there.
struct place
{
    const char *what;
    const char *font;
    int most_chars;  // 0: no limit beyond the width
    int most_width;  // pixels, as the font advances
};

// The title's lines are typed from x 200 and end before the moon; the rules'
// lines and their shadow end before the lit windows; the continue label and
// its shadow keep a clear column inside each side of the frame; the finale's
// hint ends at the screen's edge.
constexpr int shadow_width = 1;
const place title_place{"title line", "F16.pcx", title_line_chars, title_lines_right - title_lines_at.x};
const place rules_place{"rules line", "F16.pcx", rules_line_chars,
                        rules_lines_right - rules_lines_at.x - shadow_width};
// With the corners at x 100 and 200, the label may take 200 - 100 - 1 - 2 - 1 = 96 pixels: the
// columns between the sides, less two clear ones and the shadow.
const place continue_place{"continue label", "F16.pcx", 0,
                           continue_frame_bottom_right.x - continue_frame_top_left.x - 1 - 2 - shadow_width};
const place hint_place{"finale hint", "F12.pcx", 0, screen_width - esc_hint_at.x};

std::string code_point_name(char32_t c)
{
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", unsigned(c));
    return name;
}

std::string quoted(const table_text &t)
{
    return std::string("\"") + t.text + "\"";
}

void check_text(const table_text &t, const std::string &what, const place &p, const bitmap_fonts &fonts,
                std::vector<std::string> &complaints)
{
    std::u32string chars;
    if (!decode_utf8(t.text, chars)) {
        complaints.push_back(at_line(t, what + " is not UTF-8"));
        return;
    }
    // Counts code points, not bytes: an accented letter stored in two bytes is one character here.
    // There is no return, so a text can be reported both for its length and for its width.
    if (p.most_chars && int(chars.size()) > p.most_chars)
        complaints.push_back(at_line(t, what + " " + quoted(t) + " has " + std::to_string(chars.size()) +
                                            " characters; at most " + std::to_string(p.most_chars) + " fit"));
    // at() throws if the font is not in the map, so the caller must supply metrics for each font
    // named in the places above.
    const bitmap_font_metrics &font = fonts.at(p.font);
    int width = 0;
    for (char32_t c : chars) {
        // Guards the index below. With first at 32 and 95 advances, code points 32 to 126 pass and
        // 127 is reported; the text is then given up, since its width can't be known.
        if (c < font.first || c >= font.first + font.advances.size()) {
            complaints.push_back(at_line(t, what + " " + quoted(t) + " has " + code_point_name(c) + ", which " +
                                                p.font + " lacks"));
            return;
        }
        width += font.advances[c - font.first];
    }
    if (width > p.most_width)
        complaints.push_back(at_line(t, what + " " + quoted(t) + " is " + std::to_string(width) +
                                            " pixels wide; its place holds " + std::to_string(p.most_width)));
}

}  // namespace

std::vector<std::string> check_language_texts(const language_table &words, const bitmap_fonts &fonts)
{
    std::vector<std::string> complaints;
    // The last title line is left out because the credit line takes its place; that is checked
    // next, under the same limits.
    for (int i = 0; i < title_line_count - 1; ++i)
        check_text(words.title[i], "title line " + std::to_string(i + 1), title_place, fonts, complaints);
    check_text(words.credit, "credit line", title_place, fonts, complaints);
    for (int i = 0; i < rules_line_count; ++i)
        check_text(words.rules[i], "rules line " + std::to_string(i + 1), rules_place, fonts, complaints);
    check_text(words.continue_label, continue_place.what, continue_place, fonts, complaints);
    check_text(words.escape_hint, hint_place.what, hint_place, fonts, complaints);
    return complaints;
}

std::vector<std::string> check_picture_words(const language_table &words)
{
    FT_Library library;
    if (FT_Init_FreeType(&library) != 0)
        throw std::runtime_error("cannot start FreeType");
    const struct
    {
        const table_text &text;
        const char *what;
        const char *face;
    } uses[] = {
        {words.banner, "banner word", serif_bold_file},
        {words.caption, "level-complete caption", sans_bold_file},
        {words.finale_word, "finale word", serif_bold_file},
    };
    std::vector<std::string> complaints;
    for (const auto &u : uses) {
        FT_Face face;
        const std::string path = dejavu_file(u.face);
        if (FT_New_Face(library, path.c_str(), 0, &face) != 0)
            throw std::runtime_error("cannot read the font " + path);
        std::u32string chars;
        if (!decode_utf8(u.text.text, chars))
            complaints.push_back(at_line(u.text, std::string(u.what) + " is not UTF-8"));
        // Glyph index 0 is FreeType's answer for a character the face doesn't map. The first one
        // found ends the search, so a word gets one such complaint however many characters are
        // lacking.
        for (char32_t c : chars)
            if (FT_Get_Char_Index(face, FT_ULong(c)) == 0) {
                complaints.push_back(at_line(u.text, std::string(u.what) + " " + quoted(u.text) +
                                                         " has a character " + u.face + " lacks"));
                break;
            }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return complaints;
}
