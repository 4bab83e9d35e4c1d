// The headless stage the unit tests play on: Allegro without a display,
// `screen` pointed at a memory bitmap, the game's bitmaps and fonts made and
// loaded from the generated data, and rest() replaced by a recording clock.
#pragma once

#include <allegro.h>

#include <string>
#include <vector>

#include "board/layout.h"

// Brings the stage up once per process; later calls only clear the screen
// and the buffers to black and forget the recorded rests.
void use_headless_stage();

// Path of a generated data file, e.g. data_file("grafika/kes_abc.bmp").
std::string data_file(const char *relative);

// Every rest() the game made since the last use_headless_stage(), in ms.
extern std::vector<unsigned> rest_calls;
// Called by every rest() after it is recorded; null for none.
extern void (*on_rest)(unsigned ms);
// Whether a rest() also really sleeps, for tests with the real timer; a
// setting of the whole process, left as it is by use_headless_stage().
extern bool rests_wait;

// Feeds tick_handler from a thread of its own while it lives, standing in
// for the graphics library's timer, which cannot run without a display.
class fake_timer
{
public:
    fake_timer();
    ~fake_timer();
    fake_timer(const fake_timer &) = delete;
    fake_timer &operator=(const fake_timer &) = delete;

private:
    struct impl;
    impl *self;
};

// Every play_sample() the game made since the last use_headless_stage().
struct sample_call
{
    int volume, pan, frequency, loop;
};
extern std::vector<sample_call> sample_calls;
// Called by every play_sample() after it is recorded; null for none.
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
