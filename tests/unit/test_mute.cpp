// SPDX-License-Identifier: MIT
// Muting: M and a click on the speaker mark toggle the sound and the mark
// together; the mark keeps what it covers and stays on top of new frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/mute.h"
#include "board/layout.h"
#include "board/level_setup.h"
#include "board/shifts.h"
#include "board/speed_button.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/presenter.h"
#include "platform/sound_device.h"
#include "resources/audio.h"
#include "resources/levels.h"
#include "resources/music.h"
#include "support/headless.h"

namespace {

// Drives muting through key presses, mouse clicks and set_muted, then compares the whole screen
// with a picture built by hand. Each test starts from a striped screen whose copy is kept in
// before, so both the mark and the pixels it hides can be checked. The last test runs the same
// shift with and without sound on a simulated clock and compares the recorded pauses and clicks.
class Mute : public testing::Test
{
protected:
    void SetUp() override
    {
        use_headless_stage();
        watch_input();
        watch_mute_toggle();
        // Neighbouring rows differ in colour, so a restored patch that is off by a row shows up in
        // the comparison.
        for (int y = 0; y < screen_height; ++y)  // a picture with rows apart
            hline(screen, 0, y, screen_width, makecol(y % 256, 80, 200 - y % 200));
        before = create_bitmap(screen_width, screen_height);
        blit(screen, before, 0, 0, 0, 0, screen_width, screen_height);
    }
    void TearDown() override
    {
        // The mute state outlives the fixture, so it is switched off for the tests that follow.
        set_muted(false);
        on_mute_toggle = nullptr;
        destroy_bitmap(before);
    }
    // The screen as `picture` with the mark drawn over it.
    bool shows_mark_over(BITMAP *picture)
    {
        // The comparison picture is built apart, leaving both the screen and the caller's picture
        // unchanged.
        BITMAP *expected = create_bitmap(screen_width, screen_height);
        blit(picture, expected, 0, 0, 0, 0, screen_width, screen_height);
        draw_sprite_region(expected, mute_mark_sprite, mute_mark_at);
        const bool same = same_pixels(screen, expected, 0, 0, screen_width, screen_height);
        destroy_bitmap(expected);
        return same;
    }
    static void press_m()
    {
        keyboard_lowlevel_callback(KEY_M);
        keyboard_lowlevel_callback(KEY_M | 0x80);  // the release toggles nothing
        leave_if_asked();
    }
    BITMAP *before = nullptr;
};

TEST_F(Mute, MTogglesTheSoundTheClickAndTheMarkAtOnce)
{
    press_m();
    EXPECT_TRUE(sound_muted());
    EXPECT_TRUE(output_muted()) << "the output's master gain silences music and click alike";
    EXPECT_TRUE(shows_mark_over(before));

    press_m();
    EXPECT_FALSE(sound_muted());
    EXPECT_FALSE(output_muted());
    EXPECT_TRUE(same_pixels(screen, before, 0, 0, screen_width, screen_height)) << "the picture comes back";
}

TEST_F(Mute, NewFramesKeepTheMarkOnTopAndHidingItShowsThem)
{
    set_muted(true);
    // A frame whose rows cross the mark's middle, then a whole one.
    for (int y = 0; y < screen_height; ++y)
        hline(back_buffer, 0, y, screen_width, makecol(30, y % 256, 60));
    // Starting halfway down the mark puts its upper half over the old picture and its lower half
    // over the new rows.
    const int y = mute_mark_at.y + mute_mark_sprite.h / 2;
    present_rows(y, 100);
    BITMAP *expected = create_bitmap(screen_width, screen_height);
    blit(before, expected, 0, 0, 0, 0, screen_width, screen_height);
    // The expected picture is the old one with just the 100 presented rows replaced.
    blit(back_buffer, expected, 0, y, 0, y, screen_width, 100);
    EXPECT_TRUE(shows_mark_over(expected));
    set_muted(false);
    // What appears from under the mark must be part old and part new; a copy taken when the mark
    // was first shown would bring back stale rows.
    EXPECT_TRUE(same_pixels(screen, expected, 0, 0, screen_width, screen_height));

    set_muted(true);
    present();
    EXPECT_TRUE(shows_mark_over(back_buffer));
    set_muted(false);
    EXPECT_TRUE(same_pixels(screen, back_buffer, 0, 0, screen_width, screen_height));
    destroy_bitmap(expected);
}

TEST_F(Mute, AClickOnTheShownMarkTogglesAndIsNoPress)
{
    const struct
    {
        const char *name;
        bool muted;
        point at;
        bool toggles;
    } cases[] = {
        {"on the shown mark", true, {mute_mark_at.x + 3, mute_mark_at.y + 20}, true},
        {"next to the mark", true, {mute_mark_at.x + mute_mark_sprite.w, mute_mark_at.y}, false},
        {"where the mark would be, not muted", false, {mute_mark_at.x + 3, mute_mark_at.y + 3}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        set_muted(c.muted);
        // A press left over from the previous case would spoil the count below.
        forget_presses();
        // The position is set before the callback, so the click is handled at this point.
        mouse_x = c.at.x;
        mouse_y = c.at.y;
        mouse_callback(MOUSE_FLAG_LEFT_DOWN);
        leave_if_asked();
        // The inequality acts as an exclusive or: muted and toggling gives false, muted without
        // toggling stays true.
        EXPECT_EQ(sound_muted(), c.muted != c.toggles);
        // A click that toggles is used up and leaves no press for the game, while the others leave
        // one.
        EXPECT_EQ(take_pressed_buttons(), c.toggles ? 0 : 1);
    }
}

// Time that passes only in the game's waits, which jump to their end.
nanoseconds waited_time;
nanoseconds read_waited_time()
{
    return waited_time;
}
// Taking the larger value keeps time from running backwards: at 50, a wait until 30 leaves it at
// 50.
void wait_until_then(nanoseconds when)
{
    waited_time = std::max(waited_time, when);
}
const time_source waiting_clock{read_waited_time, wait_until_then};

// Muting silences the output only: a shift takes the same ticks, pauses and
// clicks, and the click comes at the same step.
TEST_F(Mute, AShiftTakesTheSameTimeMuted)
{
    struct run
    {
        nanoseconds took;
        std::vector<unsigned> pauses;
        std::vector<sample_call> clicks;
    };
    // Sets up the stage, level, speed, line and clock afresh each time, so that muting is the only
    // difference between the two runs.
    auto shift = [](bool muted) {
        use_headless_stage();
        set_muted(muted);
        current_level = 25;
        draw_goal();
        speed_level = 0;
        shift_line = 1;
        waited_time = 0;
        use_time_source(waiting_clock);
        shift_row_right();
        // The lists are copied into the result, so the second run cannot alter what the first one
        // recorded.
        return run{waited_time, pause_calls, sample_calls};
    };
    const run plain = shift(false), muted = shift(true);
    // Puts back the level that the runs set to 25.
    current_level = 1;
    use_headless_stage();
    // Without this, two runs that never waited would pass as equal.
    EXPECT_GT(plain.took, 0);
    EXPECT_EQ(muted.took, plain.took);
    EXPECT_EQ(muted.pauses, plain.pauses);
    // The loop indexes both lists by one counter, so their sizes must agree first; the next check
    // keeps it from passing on no clicks at all.
    ASSERT_EQ(muted.clicks.size(), plain.clicks.size());
    ASSERT_FALSE(plain.clicks.empty());
    for (std::size_t i = 0; i < plain.clicks.size(); ++i) {
        EXPECT_EQ(muted.clicks[i].volume, plain.clicks[i].volume);
        EXPECT_EQ(muted.clicks[i].frequency, plain.clicks[i].frequency);
    }
}

}  // namespace
