// SPDX-License-Identifier: MIT
// The game's clock-paced loops in real time, on the monotonic clock as in
// the game: the shifts, the curtain and the finale's crossing; and input
// arriving on another thread, as the graphics library delivers it, waking a
// loop that sleeps. Built with ThreadSanitizer (build-tsan), these are the
// runs that show the game's thread and the input thread share nothing but
// what the input module hands over.
#include <gtest/gtest.h>

#include <allegro.h>

#include <chrono>
#include <ostream>
#include <stdexcept>
#include <thread>

#include "board/level_setup.h"
#include "board/patterns.h"
#include "board/shifts.h"
#include "board/speed_button.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "screens/curtain.h"
#include "screens/finale.h"
#include "support/data_folder.h"
#include "support/headless.h"
#include "support/line_move.h"

#if defined(__SANITIZE_THREAD__)
extern "C" void AnnotateIgnoreWritesBegin(const char *file, int line);
extern "C" void AnnotateIgnoreWritesEnd(const char *file, int line);
#endif

namespace {

using seconds = std::chrono::duration<double>;

constexpr int steps_for_a_cell = cell_size;  // one pixel a step
// Long enough, at about 5 pixels a second, for the figure to come out from
// behind the frame's right side (its first 14 columns are empty) and show
// where it stands.
constexpr auto crossing_run = std::chrono::milliseconds(5000);

// Key presses come from Allegro's input thread, which is not instrumented;
// a press from a test thread is written the same way, unseen by the
// sanitizer, or the game's plain reads of key[] would be reported against
// the test itself.
void press_key(int k)
{
#if defined(__SANITIZE_THREAD__)
    AnnotateIgnoreWritesBegin(__FILE__, __LINE__);
#endif
    key[k] = 1;
#if defined(__SANITIZE_THREAD__)
    AnnotateIgnoreWritesEnd(__FILE__, __LINE__);
#endif
}

class RealTimer : public in_data_folder
{
protected:
    static void SetUpTestSuite()
    {
        pauses_wait = true;
    }
    static void TearDownTestSuite()
    {
        pauses_wait = false;
    }
    void SetUp() override
    {
        use_headless_stage();
        use_time_source(monotonic_time);
    }
    void TearDown() override
    {
        on_pause = nullptr;
        key[KEY_ESC] = 0;
    }
};

// --- shifts ------------------------------------------------------------------

struct timed_shift
{
    const char *name;
    void (*run)();
    bool is_row;
    int step;  // +1 right or down, -1 left or up
    int speed_level;
};

const timed_shift timed_shifts[] = {
    {"row_right_at_speed_1", shift_row_right, true, +1, 0},
    {"row_right_at_speed_5", shift_row_right, true, +1, 4},
    {"column_up_at_speed_1", shift_column_up, false, -1, 0},
    {"column_up_at_speed_5", shift_column_up, false, -1, 4},
};

void PrintTo(const timed_shift &c, std::ostream *os)
{
    *os << c.name;
}

class RealTimerShift : public RealTimer, public ::testing::WithParamInterface<timed_shift>
{
};

TEST_P(RealTimerShift, MovesOneCellNoFasterThanTheClock)
{
    const timed_shift &c = GetParam();
    current_level = 25;
    draw_goal();
    BITMAP *before = create_bitmap(screen_width, screen_height);
    blit(back_buffer, before, 0, 0, 0, 0, screen_width, screen_height);
    const int line = c.is_row ? 2 : 4;
    shift_line = line;
    speed_level = c.speed_level;

    const auto start = std::chrono::steady_clock::now();
    c.run();
    const seconds took = std::chrono::steady_clock::now() - start;

    // Every step after the first waits for speed_level + 1 fresh ticks; the
    // first of them may come early, part of its period already gone.
    const int fewest_ticks = (steps_for_a_cell - 1) * (c.speed_level + 1);
    EXPECT_GE(took.count(), static_cast<double>(fewest_ticks - 1) / ticks_per_second);
    const shift s{c.is_row ? axis::row : axis::column, line, c.step};
    for (int cell = 0; cell < cell_count; ++cell)
        EXPECT_TRUE(cell_holds(back_buffer, destination(cell, s), before, cell))
            << "the tile of cell " << cell % board_columns << ", " << cell / board_columns;
    EXPECT_TRUE(same_pixels(screen, back_buffer, 0, 0, screen_width, screen_height));
    destroy_bitmap(before);
    speed_level = 0;
    current_level = 1;
}

INSTANTIATE_TEST_SUITE_P(BothSpeeds, RealTimerShift, ::testing::ValuesIn(timed_shifts),
                         [](const testing::TestParamInfo<timed_shift> &p) { return p.param.name; });

// --- the curtain -------------------------------------------------------------

TEST_F(RealTimer, CurtainRevealsItsPictureAndLeavesTheCounterHigh)
{
    clear_to_color(screen, makecol(200, 30, 30));
    clear_to_color(next_frame, makecol(30, 30, 200));
    rectfill(next_frame, 100, 100, 300, 400, makecol(250, 250, 20));

    run_curtain(rules_curtain_colour, rules_curtain_delay_ms, nullptr);

    EXPECT_TRUE(same_pixels(back_buffer, next_frame, 0, 0, screen_width, screen_height));
    EXPECT_TRUE(same_pixels(screen, next_frame, 0, 0, screen_width, screen_height));
    EXPECT_GT(ticks(), 4) << "a shift right after the curtain would wait";
}

// --- the finale's crossing ---------------------------------------------------

using clock_point = std::chrono::steady_clock::time_point;
clock_point crossing_started, crossing_ended, escape_pressed_at;
std::thread esc_presser;
BITMAP *first_bar_frame;

// The curtain makes 600 rests, the crossing none (it waits on the clock),
// the bars one each.
void watch_finale(unsigned)
{
    if (pause_calls.size() == curtain_steps) {
        crossing_started = std::chrono::steady_clock::now();
        esc_presser = std::thread([] {
            std::this_thread::sleep_for(crossing_run);
            escape_pressed_at = std::chrono::steady_clock::now();
            press_key(KEY_ESC);
        });
    }
    if (pause_calls.size() == curtain_steps + 1) {
        crossing_ended = std::chrono::steady_clock::now();
        blit(screen, first_bar_frame, 0, 0, 0, 0, screen_width, screen_height);
    }
}

TEST_F(RealTimer, FinaleCrossingCountsTheClockUntilEsc)
{
    first_bar_frame = create_bitmap(screen_width, screen_height);
    on_pause = watch_finale;

    play_finale();
    esc_presser.join();
    on_pause = nullptr;

    // Where the figure stood: the band the first bar left, columns 2..798.
    int position = -1;
    for (int p = 0; p <= crossing_last_position && position < 0; ++p) {
        draw_crossing(p);
        if (same_pixels(first_bar_frame, screen, 2, crossing_band_y, screen_width - 3, crossing_band_height))
            position = p;
    }
    const double ran = seconds(crossing_ended - crossing_started).count();
    const double most = ran * ticks_per_second / (ticks_per_sub_count * sub_counts_per_pixel) + 1;
    EXPECT_GE(position, 1) << "the crossing ran " << ran << " s";
    EXPECT_LE(position, most) << "the crossing ran " << ran << " s";
    // It sleeps between its steps, but never so long that Esc waits.
    EXPECT_LT(seconds(crossing_ended - escape_pressed_at).count(), 0.5);
    destroy_bitmap(first_bar_frame);
}

// --- input from the graphics library's thread ----------------------------------

// Allegro calls the game's callbacks on its own input thread, as here.
std::thread input_thread;
void send_later(void (*send)())
{
    input_thread = std::thread([send] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        send();
    });
}

TEST_F(RealTimer, QuickClickOnTheInputThreadWakesTheWaitAndCountsOnce)
{
    watch_input();
    input_mark mark = mark_input();
    send_later([] {
        mouse_callback(MOUSE_FLAG_LEFT_DOWN);
        mouse_callback(MOUSE_FLAG_LEFT_UP);
    });
    const bool woken = wait_for_input(mark, std::chrono::steady_clock::now() + std::chrono::seconds(10));
    input_thread.join();
    EXPECT_TRUE(woken);
    EXPECT_EQ(take_pressed_buttons(), 1);
    EXPECT_EQ(take_pressed_buttons(), 0) << "one press, taken once";
}

// The speed button's click: the loop reads the pointer, the button's own
// wait sleeps until the release, and the pointer's move away comes with the
// release. The move must still wake the loop, or the button stays lit.
TEST_F(RealTimer, InputThatWokeAnotherWaitStillWakesTheLoop)
{
    watch_input();
    const input_mark read_by_loop = mark_input();
    input_mark release_wait = mark_input();
    send_later([] {
        mouse_callback(MOUSE_FLAG_LEFT_UP);
        mouse_callback(MOUSE_FLAG_MOVE);
    });
    input_thread.join();
    EXPECT_TRUE(wait_for_input(release_wait, std::chrono::steady_clock::now() + std::chrono::seconds(10)));
    input_mark loop_wait = read_by_loop;
    EXPECT_TRUE(wait_for_input(loop_wait, std::chrono::steady_clock::now()))
        << "the loop sleeps on input it never read";
    EXPECT_FALSE(wait_for_input(loop_wait, std::chrono::steady_clock::now()))
        << "input once read wakes no one again";
}

TEST_F(RealTimer, EscOnTheInputThreadEndsAPauseAtOnce)
{
    watch_input();
    send_later([] { keyboard_lowlevel_callback(KEY_ESC); });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(pause_for(10'000), leave_request);
    input_thread.join();
    EXPECT_LT(seconds(std::chrono::steady_clock::now() - start).count(), 5.0) << "the pause ran on";
}

}  // namespace
