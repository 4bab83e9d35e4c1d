// SPDX-License-Identifier: MIT
#include "screens/curtain.h"

#include <allegro.h>

#include <algorithm>
#include <cstdint>

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/mute_mark.h"
#include "platform/presenter.h"

// Paints every even column of rows first..last of prev_frame (clipped to
// it) in a colour: the pixels of one vline per even column, written
// straight into the 16-bit rows, since 400 vline calls per row would cost
// more than the rest of a step.
static void stripe_rows(int first, int last, int colour)
{
    first = std::max(first, 0);
    last = std::min(last, prev_frame->h - 1);
    const auto pixel = static_cast<std::uint16_t>(colour);
    for (int y = first; y <= last; ++y) {
        auto *row = reinterpret_cast<std::uint16_t *>(prev_frame->line[y]);
        for (int x = 0; x < screen_width; x += 2)
            row[x] = pixel;
    }
}

// One band line's share of ticks, two with the left button held. The
// curtain never waits on the timer: it leaves the counter high so that
// whoever reads it next goes at once, as after any idle time. The buttons
// are read once a step: on some systems each read asks the system where the
// pointer is, which for every band line cost more than the step's pause.
static int ticks_per_line()
{
    return held_buttons() == 1 ? 2 : 1;
}

// The old rows just above row r, mirrored below it. Each band line stripes
// rows 0..k+1 of prev_frame; rows 0..k were striped by the line before and
// nothing has written them since, so only the new rows are painted.
static void draw_band(int r, int band_colour)
{
    const int line_ticks = ticks_per_line();
    int striped_to = -1;
    for (int k = 0; k < curtain_band_rows; ++k) {
        add_ticks(line_ticks);
        if (k == 0 && ticks() < 2)
            add_ticks(line_ticks);
        // Rows above the top or past the bottom are clipped away by blit.
        blit(prev_frame, back_buffer, 0, r - k, 0, r + k, screen_width, 1);
        stripe_rows(striped_to + 1, k + 1, band_colour);
        striped_to = k + 1;
    }
}

static void draw_step(int r, int band_colour)
{
    reset_ticks();
    draw_band(r, band_colour);
    stripe_rows(r, r + 1, make_colour(curtain_row_stripe_colour));
    blit(next_frame, back_buffer, 0, r, 0, r, screen_width, 1);
    hline(back_buffer, 0, r + 1, screen_width, make_colour(curtain_light_line_colour));
    if (r > curtain_band_rows)
        hline(back_buffer, 0, r + curtain_band_rows + 1, screen_width, make_colour(curtain_dark_line_colour));
}

// A step draws only rows r .. r + 31 of back_buffer; the rest of the screen
// already shows the rest of it, so only those rows need copying over.
void run_curtain(rgb band_colour, int step_delay_ms, curtain_hook hook)
{
    copy_screen_without_mark(prev_frame);
    blit(prev_frame, back_buffer, 0, 0, 0, 0, screen_width, screen_height);
    const int band = make_colour(band_colour);
    for (int r = 0; r < curtain_steps; ++r) {
        draw_step(r, band);
        present_rows(r, curtain_band_rows + 2);
        pause_for(step_delay_ms);
        if (hook)
            hook(r);
    }
}
