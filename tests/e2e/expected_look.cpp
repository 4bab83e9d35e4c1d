// SPDX-License-Identifier: MIT
#include "expected_look.h"

#include <allegro.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <stdexcept>

#include "game_run.h"
#include "platform/graphics.h"

namespace
{
// The flag is set only once Allegro is installed and the depth chosen, so a call that throws
// leaves the next one to try again.
void start_offscreen_allegro()
{
    static bool started = false;
    if (started)
        return;
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        throw std::runtime_error("Allegro without a display did not start");
    // Bitmaps created or loaded from here on take this depth, so it has to be set before the first
    // of them.
    set_color_depth(colour_depth);
    started = true;
}

// Unpacks the pixel by the bitmap's own depth, since the channel layout depends on it.
rgb colour_of(BITMAP *b, int pixel)
{
    const int depth = bitmap_color_depth(b);
    return {getr_depth(depth, pixel), getg_depth(depth, pixel), getb_depth(depth, pixel)};
}

// Every pixel of a screen-sized bitmap that is not the mask colour.
look drawn_pixels(BITMAP *b)
{
    look drawn;
    // The mask colour doubles as "nothing drawn here", so anything printed in exactly that colour
    // would be missing from the look.
    const int mask = bitmap_mask_color(b);
    for (int y = 0; y < b->h; ++y)
        for (int x = 0; x < b->w; ++x)
            if (const int p = getpixel(b, x, y); p != mask)
                drawn.push_back({{x, y}, colour_of(b, p)});
    return drawn;
}

// A font of the data folder; the caller destroys it.
FONT *font_here(const char *font_file)
{
    start_offscreen_allegro();
    PALETTE palette;
    FONT *f = load_font(data_path(font_file).c_str(), palette, nullptr);
    if (!f)
        throw std::runtime_error(std::string("cannot read the font ") + data_path(font_file));
    return f;
}

BITMAP *sprite_sheet_here(const std::string &file)
{
    static std::map<std::string, BITMAP *> sheets;
    // The reference is to the map's own slot, so a loaded sheet stays there for later calls and
    // callers must not destroy it. A failed load leaves the slot null and is tried again next
    // time.
    BITMAP *&sheet = sheets[file];
    if (!sheet) {
        start_offscreen_allegro();
        sheet = load_bmp(data_path(file).c_str(), nullptr);
        if (!sheet)
            throw std::runtime_error("cannot read the sprite sheet " + data_path(file));
    }
    return sheet;
}
}  // namespace

look text_look(const char *font_file, point at, rgb colour, const std::string &text)
{
    return prints_look(font_file, {{text, at, colour}});
}

// The look is read back after the last print, so each pixel is listed once, in its final colour:
// where text covers its own shadow, only the text's colour is expected.
look prints_look(const char *font_file, const std::vector<print> &prints)
{
    FONT *f = font_here(font_file);
    BITMAP *b = create_bitmap(screen_width, screen_height);
    // A new bitmap's content is undefined; filling it with the mask colour makes untouched pixels
    // recognisable to drawn_pixels.
    clear_to_color(b, bitmap_mask_color(b));
    for (const print &p : prints)
        textprintf_ex(b, f, p.at.x, p.at.y, make_colour(p.colour), -1, "%s", p.text.c_str());
    look drawn = drawn_pixels(b);
    destroy_bitmap(b);
    destroy_font(f);
    return drawn;
}

int text_width(const char *font_file, const std::string &text)
{
    FONT *f = font_here(font_file);
    const int width = text_length(f, text.c_str());
    destroy_font(f);
    return width;
}

look sprite_look(const region &sprite, point at, const std::string &sheet_file)
{
    BITMAP *sheet = sprite_sheet_here(sheet_file);
    BITMAP *b = create_bitmap(screen_width, screen_height);
    clear_to_color(b, bitmap_mask_color(b));
    // Sheet pixels in the mask colour are skipped, so the background around a sprite makes no
    // demand on the screenshot.
    masked_blit(sheet, b, sprite.x, sprite.y, at.x, at.y, sprite.w, sprite.h);
    look drawn = drawn_pixels(b);
    destroy_bitmap(b);
    return drawn;
}

testing::AssertionResult shows_look(const image &picture, const look &expected, const std::string &what)
{
    // An empty look would match any picture, for example a blank text or a sprite placed wholly
    // off the screen, so it counts as a failure.
    if (expected.empty())
        return testing::AssertionFailure() << what << " draws nothing here";
    int wrong = 0;
    const drawn_pixel *first = nullptr;
    for (const drawn_pixel &d : expected)
        if (!looks_like(pixel_at(picture, d.at), d.colour)) {
            ++wrong;
            // The look runs row by row, so the pixel kept is the topmost wrong one, and the
            // leftmost in its row.
            first = first ? first : &d;
        }
    if (!wrong)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << what << ": " << wrong << " of its " << expected.size()
                                       << " pixels differ, the first at (" << first->at.x << ", " << first->at.y
                                       << ") is " << describe(pixel_at(picture, first->at)) << ", not "
                                       << describe(first->colour);
}

look speed_digit_look(int speed)
{
    return text_look("grafika/F16.pcx", speed_digit_at, speed_digit_normal, std::to_string(speed));
}
