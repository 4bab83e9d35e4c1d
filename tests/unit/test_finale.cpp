// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/loading.h"
#include "platform/presenter.h"
#include "resources/audio.h"
#include "resources/music.h"
#include "screens/finale.h"
#include "support/data_folder.h"
#include "support/headless.h"
#include "support/stream_calls.h"

namespace {

BITMAP *first_bar_frame;
void capture_first_bar_frame(unsigned ms)
{
    if (ms == 6 && pause_calls.size() == 601)
        blit(screen, first_bar_frame, 0, 0, 0, 0, 800, 600);
}

class Finale : public in_data_folder
{
protected:
    void SetUp() override
    {
        use_headless_stage();
        foreground = load_bmp("grafika/kes_tlo1.bmp", default_palette);
        ASSERT_NE(foreground, nullptr);
        key[KEY_ESC] = 0;
    }
    void TearDown() override
    {
        on_stream_call = nullptr;
        key[KEY_ESC] = 0;
        destroy_bitmap(foreground);
    }
    BITMAP *foreground = nullptr;
};

TEST_F(Finale, EscHeldAtTheStartSkipsTheCrossing)
{
    clear_to_color(screen, makecol(10, 200, 30));  // the last level's picture
    key[KEY_ESC] = 1;
    first_bar_frame = create_bitmap(800, 600);
    on_pause = capture_first_bar_frame;
    track_calls.clear();
    on_stream_call = record_track_call;

    play_finale();

    // Nothing of the crossing: the revealed background with one bar column
    // on each side.
    for (int x = 0; x < 800; ++x) {
        const bool bar = x == 1 || x == 799;
        for (int y = 0; y < 600; ++y)
            ASSERT_EQ(getpixel(first_bar_frame, x, y), bar ? makecol(0, 0, 0) : getpixel(background, x, y))
                << "pixel " << x << ", " << y;
    }
    EXPECT_EQ(ticks(), 31) << "no pass of the crossing took the curtain's ticks";
    destroy_bitmap(first_bar_frame);

    // The bars cover columns 1..399 and 401..799; columns 0 and 400 keep the picture.
    for (int x = 0; x < 800; ++x)
        for (int y = 0; y < 600; ++y) {
            const bool kept = x == 0 || x == 400;
            ASSERT_EQ(getpixel(screen, x, y), kept ? getpixel(background, x, y) : makecol(0, 0, 0))
                << "pixel " << x << ", " << y;
        }
    EXPECT_TRUE(same_pixels(spare_frame, foreground, 0, 0, 800, 600));

    std::vector<unsigned> rests(600, 5);
    rests.insert(rests.end(), 399, 6);
    EXPECT_EQ(pause_calls, rests);

    std::vector<track_call> music{{5, stream_call::set_volume, 0.9f, 0}, {5, stream_call::play, 0.0f, 0}};
    for (int r = 0; r <= 500; ++r)
        music.push_back({4, stream_call::set_volume, float((500 - r) * 0.1 / 50), std::size_t(r + 1)});
    music.push_back({4, stream_call::stop, 0.0f, 501});
    for (int i = 1; i <= 399; ++i)
        music.push_back({5, stream_call::set_volume, float((400 - i) * 0.1 / 40), std::size_t(600 + i)});
    music.push_back({5, stream_call::stop, 0.0f, 999});
    EXPECT_EQ(track_calls, music);
    EXPECT_FLOAT_EQ(music[2].value, 1.0f);
    EXPECT_FLOAT_EQ(music[502].value, 0.0f);
    EXPECT_FLOAT_EQ(music[504].value, 0.9975f);
    EXPECT_FLOAT_EQ(music.end()[-2].value, 0.0025f);
}

// The band as a pass at position p composes it: backdrop, figure, foreground strip.
BITMAP *expected_band(BITMAP *foreground, int p)
{
    BITMAP *b = create_bitmap(800, 600);
    blit(background, b, 0, 0, 0, 0, 800, 600);
    masked_blit(sprite_sheet, b, 810, 20, 760 - p, 370, 98, 105);
    masked_blit(foreground, b, 0, 0, 2, 370, 800, 110);
    return b;
}

TEST_F(Finale, CrossingPassesPlaceFigureCaptionAndHint)
{
    replace_picture(spare_frame, "grafika/kes_tlo1.bmp");
    for (int p : {0, 79, 80, 140, 836}) {
        SCOPED_TRACE(testing::Message() << "position " << p);
        clear_to_color(screen, makecol(10, 200, 30));
        BITMAP *before = create_bitmap(800, 600);
        blit(screen, before, 0, 0, 0, 0, 800, 600);

        draw_crossing(p);

        BITMAP *band = expected_band(foreground, p);
        EXPECT_TRUE(same_pixels(screen, band, 0, 370, 800, 110));
        EXPECT_TRUE(same_pixels(back_buffer, band, 0, 370, 800, 110));
        BITMAP *above = create_bitmap(800, 600);
        blit(before, above, 0, 0, 0, 0, 800, 600);
        if (p == 80)
            masked_blit(sprite_sheet, above, 590, 200, 340, 200, 156, 34);
        if (p == 140)
            textout_ex(above, font_f12, "ESC to wyjście z gry", 340, 235, makecol(166, 144, 44), -1);
        EXPECT_TRUE(same_pixels(screen, above, 0, 0, 800, 370));
        EXPECT_TRUE(same_pixels(screen, before, 0, 480, 800, 120));
        for (BITMAP *b : {before, band, above})
            destroy_bitmap(b);
    }
}

// The crossing's time: each reading of the clock is one sub-count's worth
// of ticks later than the last (the first is the clock's reset), and the
// reading that gives the last sub-count wanted also holds Esc.
int sub_counts_to_give, readings;
nanoseconds sub_count_time()
{
    const int n = readings++;
    if (n == sub_counts_to_give)
        key[KEY_ESC] = 1;
    constexpr nanoseconds tick_time = (1'000'000'000 + ticks_per_second - 1) / ticks_per_second;
    return n * ticks_per_sub_count * tick_time;
}
void stand_still(nanoseconds) {}
const time_source crossing_clock{sub_count_time, stand_still};

void start_crossing_clock_and_capture_first_bar(unsigned ms)
{
    if (pause_calls.size() == 600) {  // the curtain's last pause
        readings = 0;
        use_time_source(crossing_clock);
    }
    capture_first_bar_frame(ms);
}

TEST_F(Finale, FigureMovesOnePixelPerTwentySubCounts)
{
    // The figure ends at position 18; one sub-count more or less per pixel
    // would leave it at 19 or 17.
    sub_counts_to_give = 18 * 20 + 7;
    first_bar_frame = create_bitmap(800, 600);
    on_pause = start_crossing_clock_and_capture_first_bar;

    play_finale();

    BITMAP *band = expected_band(foreground, 18);
    EXPECT_TRUE(same_pixels(first_bar_frame, band, 2, 370, 797, 110));
    EXPECT_TRUE(same_pixels(first_bar_frame, band, 0, 370, 1, 110));
    EXPECT_TRUE(same_pixels(first_bar_frame, background, 2, 0, 797, 370)) << "no caption yet";
    EXPECT_TRUE(same_pixels(first_bar_frame, background, 2, 480, 797, 120));
    destroy_bitmap(band);
    destroy_bitmap(first_bar_frame);
}

// A clock that moves on a quarter tick at every reading, as real time would
// under a loop that reads it without sleeping, and jumps ahead for a wait.
// Esc comes once the eleventh position (p = 10) has been shown.
constexpr nanoseconds quarter_tick = 1'000'000'000 / ticks_per_second / 4;
nanoseconds spin_time;
int spin_readings;
unsigned long presents_before_crossing;
nanoseconds read_moving_time()
{
    ++spin_readings;
    if (present_count - presents_before_crossing >= 11)
        key[KEY_ESC] = 1;
    return spin_time += quarter_tick;
}
void jump_to(nanoseconds when)
{
    spin_time = std::max(spin_time, when);
}
const time_source moving_clock{read_moving_time, jump_to};

void start_moving_clock(unsigned)
{
    if (pause_calls.size() == 600) {  // the curtain's last pause
        presents_before_crossing = present_count;
        use_time_source(moving_clock);
        spin_readings = 0;
    }
}

TEST_F(Finale, CrossingSleepsUntilEachStepAndShowsEachPositionOnce)
{
    on_pause = start_moving_clock;

    play_finale();

    // Positions 0..10, each presented once; one reading of the clock per
    // sub-count (20 a position) and the one that found Esc.
    EXPECT_EQ(present_count - presents_before_crossing, 11u);
    EXPECT_LE(spin_readings, 10 * 20 + 1);
}

}  // namespace
