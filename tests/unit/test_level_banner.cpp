// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/graphics.h"
#include "board/background.h"
#include "board/level_setup.h"
#include "board/patterns.h"
#include "resources/audio.h"
#include "resources/music.h"
#include "screens/level_complete.h"
#include "screens/level_start.h"
#include "support/data_folder.h"
#include "support/headless.h"
#include "support/stream_calls.h"

namespace {

// Runs the level-start and level-complete screens and checks their pixels, pauses and music calls.
// Hooks called at each pause or stream call record what happens while a screen is playing, and can
// also press a mouse button to end it. Expected frames are drawn separately from the same sprites,
// background and font, then compared with the game's bitmaps. The hooks are plain functions that
// share file-level variables with the tests, so a test must reset those before it starts a screen.
class LevelScreens : public in_data_folder
{
protected:
    void SetUp() override
    {
        use_headless_stage();
        draw_game_background();
        // The tests overwrite both globals, so their values are kept for TearDown to put back.
        saved_level = current_level;
        saved_intro_done = intro_track_done;
        mouse_b = 0;
        track_calls.clear();
        // Recording starts only after the list is cleared, so a test sees just the calls made from
        // here on.
        on_stream_call = record_track_call;
    }
    void TearDown() override
    {
        on_stream_call = nullptr;
        mouse_b = 0;
        current_level = saved_level;
        intro_track_done = saved_intro_done;
    }
    int saved_level = 1;
    int saved_intro_done = 0;
};

// --- level start --------------------------------------------------------------

int marker_colour(BITMAP *bmp, int m)
{
    // Markers stand 17 pixels apart: marker 1 is sampled at x 321 and marker 25 at x 729.
    return getpixel(bmp, 304 + 17 * m, 122);
}

// The number's rows of back_buffer against the number alone, centred at x on
// the erased strip.
void expect_number(BITMAP *before, int level, int centre_x)
{
    BITMAP *expected = create_bitmap(800, 600);
    blit(before, expected, 0, 0, 0, 0, 800, 600);
    // Wipes the strip at x 300..749, y 100..113 back to plain background, which is how an earlier
    // level's number has to vanish.
    blit(background, expected, 300, 100, 300, 100, 450, 14);
    const std::string text = std::to_string(level);
    // The -1 leaves the text background transparent, and subtracting half the text's width centres
    // it on centre_x.
    textout_ex(expected, font_f12, text.c_str(), centre_x - text_length(font_f12, text.c_str()) / 2, 99,
               makecol(66, 166, 166), -1);
    // The compared area reaches five pixels past the strip on both sides and one row above it,
    // where the text begins, so stray drawing at the edges shows up too.
    EXPECT_TRUE(same_pixels(back_buffer, expected, 295, 99, 460, 15)) << "level " << level;
    destroy_bitmap(expected);
}

TEST_F(LevelScreens, FirstLevelsLightTheirMarkerAndCentreTheirNumber)
{
    BITMAP *before = create_bitmap(800, 600);
    blit(back_buffer, before, 0, 0, 0, 0, 800, 600);
    current_level = 1;
    start_level();

    EXPECT_EQ(marker_colour(back_buffer, 1), makecol(220, 200, 20));
    // Markers of levels not yet reached must keep the colour they had before the call.
    for (int m = 2; m <= 25; ++m)
        EXPECT_EQ(marker_colour(back_buffer, m), marker_colour(before, m)) << "marker " << m;
    // The centres follow 303 + 17 * level: 320 for level 1, 337 for level 2 and 728 for level 25.
    expect_number(before, 1, 320);
    EXPECT_TRUE(same_pixels(screen, back_buffer, 0, 0, 800, 600));
    EXPECT_TRUE(same_pixels(next_frame, back_buffer, 0, 0, 800, 600));

    // The next level dims the first marker and erases the first number.
    blit(back_buffer, before, 0, 0, 0, 0, 800, 600);
    current_level = 2;
    start_level();
    EXPECT_EQ(marker_colour(back_buffer, 1), makecol(160, 130, 10));
    EXPECT_EQ(marker_colour(back_buffer, 2), makecol(220, 200, 20));
    for (int m = 3; m <= 25; ++m)
        EXPECT_EQ(marker_colour(back_buffer, m), marker_colour(before, m)) << "marker " << m;
    expect_number(before, 2, 337);
    destroy_bitmap(before);
}

TEST_F(LevelScreens, LastLevelFillsEveryMarker)
{
    BITMAP *before = create_bitmap(800, 600);
    blit(back_buffer, before, 0, 0, 0, 0, 800, 600);
    // Jumps straight to the last level, so the 24 earlier markers must be filled from the level
    // number alone, without those levels having been started.
    current_level = 25;
    start_level();

    for (int m = 1; m <= 24; ++m)
        EXPECT_EQ(marker_colour(back_buffer, m), makecol(160, 130, 10)) << "marker " << m;
    EXPECT_EQ(marker_colour(back_buffer, 25), makecol(220, 200, 20));
    expect_number(before, 25, 728);
    destroy_bitmap(before);
}

struct fade_case
{
    int level;
    int intro_done;
    int faded_group;  // -1 for none
};

// What the level start does to the music, call by call: the fade at steps
// 0..500, the stops at 500, the five rewinds after the last step.
std::vector<track_call> expected_music(const fade_case &c)
{
    // Calls are listed in the order they must happen, with the intro before the group's track at
    // each step. For level 6, where both fade, that is 2 * 501 volume calls, 2 stops and 5
    // rewinds, 1009 in all.
    std::vector<track_call> calls;
    for (int r = 0; r <= 500; ++r) {
        // The same as (550 - r) / 550, so the volume falls from 1 at step 0 to 50 / 550, about
        // 0.09, at step 500. It never reaches zero; the stop ends the track.
        const double v = (550 - r) * 0.1 / 55;
        // The intro fades from half volume. The last value counts steps from 1, so step 500 and
        // the stops that follow it both carry 501.
        if (!c.intro_done)
            calls.push_back({-1, stream_call::set_volume, float(v * 0.5), std::size_t(r + 1)});
        if (c.faded_group >= 0)
            calls.push_back({c.faded_group, stream_call::set_volume, float(v), std::size_t(r + 1)});
    }
    if (!c.intro_done)
        calls.push_back({-1, stream_call::stop, 0.0f, 501});
    if (c.faded_group >= 0)
        calls.push_back({c.faded_group, stream_call::stop, 0.0f, 501});
    // All five group tracks are rewound, whether or not one of them was fading.
    for (int g = 0; g < 5; ++g)
        calls.push_back({g, stream_call::rewind, 0.0f, 600});
    return calls;
}

TEST_F(LevelScreens, LevelStartFadesTheMusicOverItsCurtain)
{
    const fade_case cases[] = {
        {1, 0, -1},  // the run's first level: only the intro
        {6, 0, 0},   // a run resumed at level 6: the intro and group 1's track
        {25, 1, 4},  // later in the run: only the previous group's track
        {2, 1, 0},
    };
    for (const fade_case &c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        // The previous case drew its markers and number into back_buffer, so each case starts from
        // a fresh background.
        draw_game_background();
        current_level = c.level;
        intro_track_done = c.intro_done;
        track_calls.clear();
        pause_calls.clear();
        start_level();
        EXPECT_EQ(track_calls, expected_music(c));
        // The curtain runs for 600 pauses of 5 ms, three seconds, and goes on for 99 steps after
        // the fade has ended at step 500.
        EXPECT_EQ(pause_calls, std::vector<unsigned>(600, 5));
        EXPECT_EQ(intro_track_done, 1);
    }
    // The calls at steps 0, 250 and 500, spelled out.
    EXPECT_FLOAT_EQ(expected_music({2, 1, 0})[0].value, 1.0f);
    // With the intro already done there is one volume call per step, so the index equals the step:
    // 550 - 250 = 300.
    EXPECT_FLOAT_EQ(expected_music({2, 1, 0})[250].value, 300.0f / 550);
    EXPECT_FLOAT_EQ(expected_music({2, 1, 0})[500].value, 50.0f / 550);
}

// --- level complete -----------------------------------------------------------

// The solved board as the level loop leaves it.
void draw_solved_board()
{
    current_level = 3;
    draw_goal();
}

// Returns a new bitmap that the caller must destroy: the solved board, the 60 by 60 piece of
// background at (730, 14) and the banner stretched to the given rectangle.
BITMAP *board_with_banner(BITMAP *solved, int x, int y, int w, int h)
{
    BITMAP *b = create_bitmap(800, 600);
    blit(solved, b, 0, 0, 0, 0, 800, 600);
    masked_blit(background, b, 730, 14, 730, 14, 60, 60);
    masked_stretch_blit(sprite_sheet, b, 0, 330, 455, 88, x, y, w, h);
    return b;
}

BITMAP *first_zoom_frame;
void capture_first_zoom_frame(unsigned)
{
    // The count already includes the pause in progress, so 1 means the first zoom frame is on the
    // screen.
    if (pause_calls.size() == 1)
        blit(screen, first_zoom_frame, 0, 0, 0, 0, 800, 600);
}

TEST_F(LevelScreens, HeldButtonSkipsThePulseAfterTheWholeZoom)
{
    draw_solved_board();
    BITMAP *solved = create_bitmap(800, 600);
    blit(back_buffer, solved, 0, 0, 0, 0, 800, 600);
    // The first and last of 60 zoom frames are 59 steps apart: x goes from 230 to 171, the width
    // grows by 2 * 59 from 335 to 453 and the height by 59 from 28 to 87.
    BITMAP *first = board_with_banner(solved, 230, 310, 335, 28);
    BITMAP *last = board_with_banner(solved, 171, 281, 453, 87);
    BITMAP *framed = create_bitmap(800, 600);
    blit(last, framed, 0, 0, 0, 0, 800, 600);
    // The grey outline is expected in spare_frame alone; screen and back_buffer must end without
    // it.
    rect(framed, 39, 159, 761, 561, makecol(122, 122, 122));
    first_zoom_frame = create_bitmap(800, 600);

    for (int buttons : {1, 2, 4, 3}) {
        SCOPED_TRACE(testing::Message() << "buttons " << buttons);
        // The previous round left the banner in back_buffer and moved the level on, so the board,
        // level and count are set again each time.
        blit(solved, back_buffer, 0, 0, 0, 0, 800, 600);
        current_level = 3;
        matched_count = 45;
        mouse_b = buttons;
        pause_calls.clear();
        on_pause = capture_first_zoom_frame;

        play_level_complete();

        // Sixty pauses of 3 ms and none of 5 ms: the zoom ran to its end and the pulse did not run
        // at all.
        EXPECT_EQ(pause_calls, std::vector<unsigned>(60, 3));
        EXPECT_TRUE(same_pixels(first_zoom_frame, first, 0, 0, 800, 600));
        EXPECT_TRUE(same_pixels(back_buffer, last, 0, 0, 800, 600));
        EXPECT_TRUE(same_pixels(screen, last, 0, 0, 800, 600));
        EXPECT_TRUE(same_pixels(spare_frame, framed, 0, 0, 800, 600));
        EXPECT_EQ(current_level, 4);
        EXPECT_EQ(matched_count, 0);
    }
    for (BITMAP *b : {solved, first, last, framed, first_zoom_frame})
        destroy_bitmap(b);
}

// g of pass n (1-based): up from 105 to 255, then sweeps of 32 passes.
std::vector<int> pulse_greens(int passes)
{
    std::vector<int> g;
    // This gives 31 values, so pass 31 is the first at 255. Pass 32 is 250, pass 63 reaches the
    // low of 95 and pass 64 is 100.
    for (int v = 105; v <= 255; v += 5)
        g.push_back(v);
    while (int(g.size()) < passes) {
        for (int v = 250; v >= 95; v -= 5)
            g.push_back(v);
        for (int v = 100; v <= 255; v += 5)
            g.push_back(v);
    }
    // The sweeps are added whole, so the list is cut back to the number asked for.
    g.resize(passes);
    return g;
}

struct pulse_pass
{
    int board, frame;  // spare_frame at (40, 200) and (39, 200)
    std::vector<int> corners;
    BITMAP *shown;
};

// Seventy passes take in the first rise, the whole fall to 95 at pass 63 and the start of the next
// rise.
const int watched_passes = 70;
std::vector<pulse_pass> pulse;
void watch_pulse(unsigned ms)
{
    // The zoom pauses for 3 ms and the pulse for 5 ms, so the length tells them apart.
    if (ms != 5)
        return;
    pulse_pass p{getpixel(spare_frame, 40, 200), getpixel(spare_frame, 39, 200), {}, nullptr};
    for (point c : {point{39, 159}, point{761, 159}, point{39, 561}, point{761, 561}})
        p.corners.push_back(getpixel(spare_frame, c.x, c.y));
    // The size is read before this pass is added, so 19 stands for pass 20. Only these two passes
    // keep a copy of the screen, which the test destroys at the end.
    if (pulse.size() == 19 || pulse.size() == 20) {  // passes 20 and 21
        p.shown = create_bitmap(800, 600);
        blit(screen, p.shown, 0, 0, 0, 0, 800, 600);
    }
    pulse.push_back(p);
    // The pulse lasts until a button is down, so the hook presses one once it has seen enough.
    if (int(pulse.size()) == watched_passes)
        mouse_b = 2;
}

// How many of the caption's opaque pixels a frame shows.
int caption_pixels_shown(BITMAP *frame, int *opaque)
{
    BITMAP *caption = create_bitmap(220, 24);
    // masked_stretch_blit skips mask-coloured pixels, so those still holding the mask colour
    // afterwards are the transparent ones and are left out of the count.
    clear_to_color(caption, make_colour(mask_colour));
    masked_stretch_blit(sprite_sheet, caption, 510, 122, 170, 20, 0, 0, 220, 24);
    int shown = 0;
    *opaque = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 220; ++x) {
            const int c = getpixel(caption, x, y);
            if (c == make_colour(mask_colour))
                continue;
            ++*opaque;
            shown += getpixel(frame, 290 + x, 425 + y) == c;
        }
    destroy_bitmap(caption);
    return shown;
}

TEST_F(LevelScreens, PulseSweepsTheGreensAndShowsTheCaption)
{
    draw_solved_board();
    pulse.clear();
    // The button is still up from SetUp, so the pulse is not skipped; the hook ends it.
    on_pause = watch_pulse;

    play_level_complete();

    // The loop below indexes pulse by pass number, so a short recording has to stop the test here.
    ASSERT_EQ(int(pulse.size()), watched_passes);
    const std::vector<int> g = pulse_greens(watched_passes);
    for (int n = 1; n <= watched_passes; ++n) {
        const pulse_pass &p = pulse[n - 1];
        // The two greens always add up to 350. At pass 1 they are 105 and 245, and at the low of
        // 95 the frame reaches 255.
        const int green = makecol(0, g[n - 1], 0), frame_green = makecol(0, 350 - g[n - 1], 0);
        EXPECT_EQ(p.frame, frame_green) << "pass " << n;
        // From pass 15 (g = h = 175) the two areas are one, left in h.
        EXPECT_EQ(p.board, n < 15 ? green : frame_green) << "pass " << n;
        for (int c : p.corners)
            EXPECT_EQ(c, frame_green) << "pass " << n << ": the whole board frame pulses";
    }
    int opaque = 0;
    EXPECT_LT(caption_pixels_shown(pulse[19].shown, &opaque), opaque) << "pass 20";
    EXPECT_EQ(caption_pixels_shown(pulse[20].shown, &opaque), opaque) << "pass 21";
    // Without any opaque pixels the equality for pass 21 would hold without showing anything.
    EXPECT_GT(opaque, 0);
    EXPECT_EQ(current_level, 4);
    for (pulse_pass &p : pulse)
        if (p.shown)
            destroy_bitmap(p.shown);
}

// The pulse as plain flood fills would draw it, pass by pass, against the
// screen the game shows after each of its passes.
BITMAP *expected_pulse;
int pulse_passes_alike, pulse_passes_seen;
void compare_pulse_pass(unsigned ms)
{
    if (ms != 5)
        return;
    // The last entry of a list as long as the pass number is the green for this pass.
    const int g = pulse_greens(pulse_passes_seen + 1).back();
    // The board is filled before the frame, and the order counts. At pass 15 both greens are 175,
    // so the areas join; from then on the first fill covers both and the second recolours both,
    // leaving the frame's green.
    floodfill(expected_pulse, 40, 200, makecol(0, g, 0));
    floodfill(expected_pulse, 39, 200, makecol(0, 350 - g, 0));
    pulse_passes_alike += same_pixels(screen, expected_pulse, 0, 0, 800, 600);
    // Green is 200 at pass 20, and the caption is stamped after the comparison, so it is first
    // expected on the screen at pass 21. It comes round again at pass 42, on the way down.
    if (g == 200)
        masked_stretch_blit(sprite_sheet, expected_pulse, 510, 122, 170, 20, 290, 425, 220, 24);
    if (++pulse_passes_seen == watched_passes)
        mouse_b = 2;
}

TEST_F(LevelScreens, PulseShowsTheFramesOfFloodFills)
{
    draw_solved_board();
    BITMAP *solved = create_bitmap(800, 600);
    blit(back_buffer, solved, 0, 0, 0, 0, 800, 600);
    expected_pulse = board_with_banner(solved, 171, 281, 453, 87);
    // The pulse starts from the finished banner with this grey outline, whose corner (39, 159) to
    // (761, 561) path holds the frame's fill point (39, 200).
    rect(expected_pulse, 39, 159, 761, 561, makecol(122, 122, 122));
    pulse_passes_alike = pulse_passes_seen = 0;
    on_pause = compare_pulse_pass;

    play_level_complete();

    // Both counts are needed: the first shows that all 70 passes ran, the second that each of them
    // matched.
    EXPECT_EQ(pulse_passes_seen, watched_passes);
    EXPECT_EQ(pulse_passes_alike, watched_passes);
    destroy_bitmap(solved);
    destroy_bitmap(expected_pulse);
}

}  // namespace
