// SPDX-License-Identifier: MIT
// The headless stage the unit tests play on: Allegro without a display,
// `screen` pointed at a memory bitmap, the game's bitmaps and fonts made and
// loaded from the generated data, and the game's pauses recorded.
#pragma once

#include <allegro.h>

#include <string>
#include <vector>

#include "board/layout.h"
#include "platform/clock.h"

// Brings the stage up once per process; later calls only clear the screen
// and the buffers to black and forget the recorded rests.
void use_headless_stage();

// Path of a generated data file, e.g. data_file("grafika/kes_abc.bmp").
std::string data_file(const char *relative);

// Every pause_for() the game made since the last use_headless_stage(), in ms.
extern std::vector<unsigned> pause_calls;
// Called by every pause_for() after it is recorded; null for none.
extern void (*on_pause)(unsigned ms);
// Whether a pause also really sleeps, on the monotonic clock, for the tests
// in real time; a setting of the whole process, left as it is by
// use_headless_stage().
extern bool pauses_wait;

// The game's clock on the stage (use_headless_stage sets it, unless pauses
// wait): time stands still but for the clock's own waits, which jump to
// their end, so a shift runs at once and the same way every time.
extern const time_source stage_clock;

// Every click the game played since the last use_headless_stage().
struct sample_call
{
    float volume;
    int frequency;
};
extern std::vector<sample_call> sample_calls;
// Called by every click after it is recorded; null for none.
extern void (*on_sample)();

// The pixel of a bitmap as an RGB triple, for readable failures.
rgb pixel_rgb(BITMAP *bmp, int x, int y);

// Whether the w x h pixels at (ax, ay) of `a` are those at (bx, by) of `b`.
bool same_pixels(BITMAP *a, int ax, int ay, BITMAP *b, int bx, int by, int w, int h);
// The same area of both.
inline bool same_pixels(BITMAP *a, BITMAP *b, int x, int y, int w, int h)
{
    return same_pixels(a, x, y, b, x, y, w, h);
}

// Whether cell `cell` of `now` holds exactly the tile that cell `from` of
// `before` held (cells by cell_index).
bool cell_holds(BITMAP *now, int cell, BITMAP *before, int from);
