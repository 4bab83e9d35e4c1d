// SPDX-License-Identifier: MIT
#include "support/headless.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "resources/music.h"

std::vector<unsigned> pause_calls;
void (*on_pause)(unsigned ms) = nullptr;
bool pauses_wait = false;

extern "C" void __real_pause_for(unsigned ms);

// With the linker's --wrap option for pause_for, calls to it from other object files land here,
// and __real_pause_for reaches the game's own function.
extern "C" void __wrap_pause_for(unsigned ms)
{
    // Recorded before the hook runs, so a hook can tell from pause_calls.size() which pause it is
    // in.
    pause_calls.push_back(ms);
    if (pauses_wait)
        __real_pause_for(ms);
    if (on_pause)
        on_pause(ms);
}

static nanoseconds stage_time;
static nanoseconds read_stage_time()
{
    return stage_time;
}
static void jump_stage_time(nanoseconds when)
{
    // Never runs backwards: at 500, a jump to 300 leaves 500.
    stage_time = std::max(stage_time, when);
}
const time_source stage_clock{read_stage_time, jump_stage_time};

std::vector<sample_call> sample_calls;
void (*on_sample)() = nullptr;

// Nothing is heard on the stage: the click is only recorded.
static void record_click(float volume, int frequency)
{
    sample_calls.push_back({volume, frequency});
    if (on_sample)
        on_sample();
}

std::string data_file(const char *relative)
{
    return std::string(KESMORA_DATA_DIR) + "/" + relative;
}

static BITMAP *must(BITMAP *bmp, const char *what)
{
    if (!bmp)
        throw std::runtime_error(std::string("headless stage: cannot make ") + what);
    return bmp;
}

static FONT *must_font(const char *relative)
{
    FONT *f = load_font(data_file(relative).c_str(), default_palette, nullptr);
    if (!f)
        throw std::runtime_error(std::string("headless stage: cannot load ") + relative);
    return f;
}

static void bring_up()
{
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        throw std::runtime_error("headless stage: install_allegro failed");
    // Must precede the bitmaps: Allegro creates and loads them in the depth set at that moment.
    set_color_depth(colour_depth);
    screen = must(create_bitmap(screen_width, screen_height), "screen");
    back_buffer = must(create_bitmap(screen_width, screen_height), "back_buffer");
    next_frame = must(create_bitmap(screen_width, screen_height), "next_frame");
    prev_frame = must(create_bitmap(screen_width, screen_height), "prev_frame");
    spare_frame = must(create_bitmap(screen_width, screen_height), "spare_frame");
    row_strip = must(create_bitmap(board_width + 1, cell_size), "row_strip");
    column_strip = must(create_bitmap(cell_size, board_height + 1), "column_strip");
    background = must(load_bmp(data_file("grafika/kes_tlo.bmp").c_str(), default_palette), "kes_tlo.bmp");
    sprite_sheet = must(load_bmp(data_file("grafika/kes_abc.bmp").c_str(), default_palette), "kes_abc.bmp");
    arrow_sprite = must(load_bmp(data_file("grafika/kes_strzalka.bmp").c_str(), default_palette), "kes_strzalka.bmp");
    font_f12 = must_font("grafika/F12.pcx");
    font_f16 = must_font("grafika/F16.pcx");
    font_f18 = must_font("grafika/F18.pcx");
}

void use_headless_stage()
{
    static bool up = false;
    if (!up) {
        bring_up();
        // Set only after bring_up returns, so if it throws, the next call tries again.
        up = true;
    }
    // The loaded pictures are not restored here, so a test that replaces background leaves it
    // replaced for later ones.
    for (BITMAP *b : {screen, back_buffer, next_frame, prev_frame, spare_frame})
        clear_to_color(b, 0);
    pause_calls.clear();
    on_pause = nullptr;
    forget_input();
    // With real pauses the clock is left alone, and the test installs its own, as RealTimer does
    // with monotonic_time.
    if (!pauses_wait)
        use_time_source(stage_clock);
    sample_calls.clear();
    on_sample = nullptr;
    on_click = record_click;
}

rgb pixel_rgb(BITMAP *bmp, int x, int y)
{
    int c = getpixel(bmp, x, y);
    return {getr_depth(bitmap_color_depth(bmp), c), getg_depth(bitmap_color_depth(bmp), c),
            getb_depth(bitmap_color_depth(bmp), c)};
}

bool same_pixels(BITMAP *a, int ax, int ay, BITMAP *b, int bx, int by, int w, int h)
{
    // Compares raw pixel values, so both bitmaps need the same colour depth; an empty area counts
    // as equal.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (getpixel(a, ax + x, ay + y) != getpixel(b, bx + x, by + y))
                return false;
    return true;
}

bool cell_holds(BITMAP *now, int cell, BITMAP *before, int from)
{
    // Cells run row by row: with 9 columns, cell 13 is column 4, row 1.
    const int i = cell % board_columns, j = cell / board_columns;
    const int from_i = from % board_columns, from_j = from / board_columns;
    return same_pixels(now, cell_x(i), cell_y(j), before, cell_x(from_i), cell_y(from_j), cell_size, cell_size);
}
