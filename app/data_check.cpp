// SPDX-License-Identifier: MIT
#include "app/data_check.h"

#include <cstdio>
#include <string>

#include "board/layout.h"
#include "platform/fatal_failure.h"
#include "platform/graphics.h"
#include "platform/picture_check.h"
#include "resources/data_files.h"
#include "resources/language_files.h"
#include "resources/text_slots.h"
#include "resources/levels.h"

namespace {

// A size range a picture must fall in.
struct picture_use
{
    const char *file;
    picture_size least, most;
};

constexpr picture_size full_screen{screen_width, screen_height};
// The sheet's regions end at its least size; a few times that is room to
// spare, far more is no sprite sheet of ours.
constexpr picture_size sprite_sheet_least{sprite_sheet_min_width, sprite_sheet_min_height};
constexpr picture_size sprite_sheet_most{4 * sprite_sheet_min_width, 4 * sprite_sheet_min_height};
// A pointer is small; the X server refuses big cursors anyway.
constexpr picture_size pointer_least{1, 1};
constexpr picture_size pointer_most{64, 64};

const picture_use picture_uses[] = {
    {title_picture_file, full_screen, full_screen},
    {game_background_file, full_screen, full_screen},
    {finale_picture_file, full_screen, full_screen},
    {sprite_sheet_file, sprite_sheet_least, sprite_sheet_most},
    {pointer_file, pointer_least, pointer_most},
};

bool fits(const picture_size &size, const picture_use &use)
{
    return size.width >= use.least.width && size.height >= use.least.height && size.width <= use.most.width &&
           size.height <= use.most.height;
}

std::string size_text(const picture_size &s)
{
    return std::to_string(s.width) + " x " + std::to_string(s.height);
}

std::string needed_size(const picture_use &use)
{
    if (use.least.width == use.most.width && use.least.height == use.most.height)
        return size_text(use.least);
    return "from " + size_text(use.least) + " to " + size_text(use.most);
}

// Where a print of `text` puts ink, printed alone into a bitmap of its own
// box; true when every inked pixel falls inside `area`.
bool ink_inside(FONT *f, const std::string &text, point at, bool centred, const region &area)
{
    const int w = text_length(f, text.c_str()), h = text_height(f);
    if (w <= 0 || h <= 0 || w > screen_width || h > screen_height)
        return false;
    BITMAP *box = create_bitmap(w, h);
    if (!box)
        return false;
    clear_to_color(box, 0);
    textout_ex(box, f, text.c_str(), 0, 0, makecol(255, 255, 255), -1);
    // As the centred print places it.
    const int left = centred ? at.x - w / 2 : at.x;
    bool inside = true;
    for (int y = 0; y < h && inside; ++y)
        for (int x = 0; x < w && inside; ++x)
            inside = getpixel(box, x, y) == 0 || contains(area, left + x, at.y + y);
    destroy_bitmap(box);
    return inside;
}

bool count_fits(FONT *f)
{
    for (int n = 1; n <= cell_count; ++n)
        if (!ink_inside(f, std::to_string(n), n >= 10 ? count_text_wide : count_text_narrow, false, count_area))
            return false;
    return true;
}

bool speed_digit_fits(FONT *f)
{
    for (int digit = 1; digit <= speed_count; ++digit)
        if (!ink_inside(f, std::to_string(digit), speed_digit_at, false, speed_digit_area))
            return false;
    return true;
}

bool level_numbers_fit(FONT *f)
{
    for (int level = 1; level <= level_count; ++level)
        if (!ink_inside(f, std::to_string(level), level_number_at(level), true, level_number_strip))
            return false;
    return true;
}

// The first of another language's files that is missing or damaged, or
// nothing: its sprite sheet whole and of the home language's size, so that
// one takes the other's place, and its text file sound.
std::string language_fault(const language_table &l, const picture_size &home_sheet)
{
    const std::string sheet = language_file(l, sprite_sheet_file);
    picture_size size;
    if (!picture_file_is_whole(sheet.c_str(), size) || size.width != home_sheet.width ||
        size.height != home_sheet.height)
        return sheet;
    const std::string text = language_file(l, text_file);
    if (!text_file_is_sound(text))
        return text;
    return "";
}

}  // namespace

void check_pictures()
{
    for (const picture_use &use : picture_uses) {
        picture_size size;
        if (!picture_file_is_whole(use.file, size))
            fail_startup("missing or unreadable picture", use.file);
        if (!fits(size, use)) {
            const std::string what = "picture sized " + size_text(size) + " (needs " + needed_size(use) + ")";
            fail_startup(what.c_str(), use.file);
        }
    }
}

void check_languages()
{
    picture_size home_sheet;
    picture_file_is_whole(sprite_sheet_file, home_sheet);  // whole: check_pictures() passed
    for (const language_table *l : languages()) {
        if (l == &home_language())
            continue;
        if (const std::string file = language_fault(*l, home_sheet); !file.empty())
            refuse_language(*l, file);
    }
    if (language_usable(*current_language))
        return;
    const language_table &chosen = *current_language;
    current_language = &home_language();
    report_refused_language(chosen);
}

void check_fonts()
{
    const struct
    {
        FONT *font;
        const char *file;
        bool (*fits)(FONT *);
    } prints[] = {
        {font_f18, font_f18_file, count_fits},
        {font_f16, font_f16_file, speed_digit_fits},
        {font_f12, font_f12_file, level_numbers_fit},
    };
    for (const auto &p : prints)
        if (!p.fits(p.font))
            fail_startup("font too big for where the game prints it", p.file);
}
