// SPDX-License-Identifier: MIT
#include "board/shifts.h"

#include "board/layout.h"
#include "board/speed_button.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/presenter.h"
#include "platform/input.h"
#include "resources/music.h"

int shift_line = 0;

constexpr int steps_per_shift = cell_size;

// The four shifts differ only in the axis they move along, the direction
// and the moment of the click.
struct shift_kind
{
    bool along_x;    // a row
    bool forward;    // right or down
    int click_step;  // the step count at which the click sounds
};

constexpr shift_kind row_left{true, false, 50};
constexpr shift_kind row_right{true, true, 40};
constexpr shift_kind column_up{false, false, 40};
constexpr shift_kind column_down{false, true, 40};

// A board line or its strip: where it starts in its bitmap and which way it runs.
struct line_ref
{
    BITMAP *bmp;
    int x, y;
    bool along_x;
};

static void copy_line_part(const line_ref &from, int from_pos, const line_ref &to, int to_pos,
                           int length)
{
    if (from.along_x)
        blit(from.bmp, to.bmp, from.x + from_pos, from.y, to.x + to_pos, to.y, length, cell_size);
    else
        blit(from.bmp, to.bmp, from.x, from.y + from_pos, to.x, to.y + to_pos, cell_size, length);
}

// Moves the line one pixel, the pixel line that leaves coming back at the
// other end; the far closing line ends up equal to the line's first one.
static void step_line(const shift_kind &k)
{
    const line_ref line = k.along_x ? line_ref{back_buffer, board_x, cell_y(shift_line), true}
                                    : line_ref{back_buffer, cell_x(shift_line), board_y, false};
    const line_ref strip = k.along_x ? line_ref{row_strip, 0, 0, true}
                                     : line_ref{column_strip, 0, 0, false};
    const int length = k.along_x ? board_width : board_height;

    copy_line_part(line, 0, strip, 0, length);
    if (k.forward) {
        copy_line_part(strip, 0, line, 1, length);
        copy_line_part(strip, length - 1, line, 0, 1);
    } else {
        copy_line_part(strip, 1, line, 0, length);
        copy_line_part(strip, 0, line, length - 1, 2);
    }
}

// 80 one-pixel steps, each waiting for speed_level + 1 ticks, the
// composition shown on every pass; a pass that finds no step due sleeps
// until the next tick. The click sounds once, as its step is made: started
// on every pass of that step, its voices would pile up and clip. The clock
// is read once a pass: the step and the wait decide on one reading.
static void run_shift(const shift_kind &k)
{
    int steps = 0;
    for (;;) {
        leave_if_asked();
        const int t = ticks();
        if (t > speed_level) {
            take_ticks(t);
            step_line(k);
            ++steps;
            if (steps == k.click_step)
                play_click(click_volume_full, click_pitch_normal);
        }
        present();
        if (steps >= steps_per_shift)
            return;
        if (t <= speed_level)
            wait_for_ticks(t + 1);
    }
}

void shift_row_left() { run_shift(row_left); }
void shift_row_right() { run_shift(row_right); }
void shift_column_up() { run_shift(column_up); }
void shift_column_down() { run_shift(column_down); }
