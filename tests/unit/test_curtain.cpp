// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "screens/curtain.h"
#include "support/headless.h"

namespace {

// The transition written out plainly, vline by vline: the reference whose
// every frame the real one must match pixel for pixel.
void plain_curtain(rgb band_colour, int step_delay_ms, curtain_hook hook)
{
    // prev_frame becomes a working copy of the old picture: the steps fold rows out of it and also
    // paint stripes into it, so it does not stay the old picture.
    blit(screen, prev_frame, 0, 0, 0, 0, 800, 600);
    blit(prev_frame, back_buffer, 0, 0, 0, 0, 800, 600);
    const int band = make_colour(band_colour);
    for (int r = 0; r < 600; ++r) {
        reset_ticks();
        for (int k = 0; k < 30; ++k) {
            add_ticks(mouse_b == 1 ? 2 : 1);
            // Lifts the counter to 2 on the first pass. Without the button a step ends at 1 + 1 +
            // 29 = 31; with it held, the first add already gives 2, this is skipped, and the step
            // ends at 30 * 2 = 60.
            if (k == 0 && ticks() < 2)
                add_ticks(mouse_b == 1 ? 2 : 1);
            // Mirrors the old rows about row r: row r - k lands on row r + k. When r - k is
            // negative the blit is clipped away and the old row stays in place.
            blit(prev_frame, back_buffer, 0, r - k, 0, r + k, 800, 1);
            for (int x = 0; x < 800; x += 2)
                vline(prev_frame, x, 0, k + 1, band);
        }
        // Marks the rows just passed, so that later steps folding them down show this colour in
        // the even columns instead of the band's.
        for (int x = 0; x < 800; x += 2)
            vline(prev_frame, x, r, r + 1, makecol(88, 66, 66));
        // Row r is final from here on, because later steps write only to rows below it.
        blit(next_frame, back_buffer, 0, r, 0, r, 800, 1);
        hline(back_buffer, 0, r + 1, 800, makecol(155, 150, 150));
        // The fold of the next step ends one row short of this line, so the line survives one more
        // step and two dark rows show from step 32 on.
        if (r > 30)
            hline(back_buffer, 0, r + 31, 800, makecol(50, 30, 30));
        blit(back_buffer, screen, 0, 0, 0, 0, 800, 600);
        pause_for(step_delay_ms);
        if (hook)
            hook(r);
    }
}

void paint_noise(BITMAP *bmp, unsigned seed)
{
    // A fixed seed gives the same noise on every run, so a mismatch can be reproduced.
    std::mt19937 random(seed);
    for (int y = 0; y < bmp->h; ++y)
        for (int x = 0; x < bmp->w; ++x)
            putpixel(bmp, x, y, makecol(random() % 256, random() % 256, random() % 256));
}

// Old picture on the screen, new one in next_frame, both noise.
void set_pictures()
{
    static BITMAP *old_noise = nullptr, *new_noise = nullptr;
    if (!old_noise) {
        old_noise = create_bitmap(800, 600);
        new_noise = create_bitmap(800, 600);
        paint_noise(old_noise, 1);
        paint_noise(new_noise, 2);
    }
    // A run leaves the new picture on the screen, so the old one has to be put back before each
    // run.
    blit(old_noise, screen, 0, 0, 0, 0, 800, 600);
    blit(new_noise, next_frame, 0, 0, 0, 0, 800, 600);
}

// Four 16-bit pixels at a time: an 800-pixel row is 200 words.
std::uint64_t digest(BITMAP *bmp)
{
    std::uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < bmp->h; ++y) {
        const auto *row = reinterpret_cast<const std::uint64_t *>(bmp->line[y]);
        // Multiplying after each xor makes the result depend on the order of the words, so rows
        // that trade places change the digest.
        for (int i = 0; i < bmp->w / 4; ++i)
            h = (h ^ row[i]) * 1099511628211ull;
    }
    return h;
}

std::vector<std::uint64_t> frame_digests;
void record_digest(int)
{
    frame_digests.push_back(digest(screen));
}

// The screen while step r rests, that is at the (r + 1)-th rest: the
// frame must be on show by then.
std::map<int, BITMAP *> captured;
void capture_frame(unsigned)
{
    // The rest under way is already counted, so the first one gives 1 - 1 = step 0. Steps without
    // a bitmap in the map are passed over.
    auto found = captured.find(int(pause_calls.size()) - 1);
    if (found != captured.end())
        blit(screen, found->second, 0, 0, 0, 0, 800, 600);
}

std::vector<std::pair<int, std::size_t>> hook_calls;
void record_hook(int step)
{
    // Storing the number of rests so far next to the step lets a test check the order of the two,
    // not just their counts.
    hook_calls.push_back({step, pause_calls.size()});
}

class Curtain : public ::testing::Test
{
protected:
    void SetUp() override
    {
        use_headless_stage();
        mouse_b = 0;
    }
    void TearDown() override
    {
        mouse_b = 0;
        // The map owns its bitmaps, and they must go before the next test fills it again.
        for (auto &c : captured)
            destroy_bitmap(c.second);
        captured.clear();
    }
};

struct run_result
{
    std::vector<std::uint64_t> frames;
    int ticks;
};

run_result run(void (*curtain)(rgb, int, curtain_hook), rgb band, int held_button)
{
    set_pictures();
    mouse_b = held_button;
    frame_digests.clear();
    curtain(band, 5, record_digest);
    // The counter is read after the last step; as it is reset at the start of each step, it holds
    // that step's ticks and not a total.
    return {frame_digests, ticks()};
}

TEST_F(Curtain, EveryFrameEqualsThePlainVersion)
{
    for (rgb band : {level_curtain_colour, rules_curtain_colour}) {
        SCOPED_TRACE(testing::Message() << "band " << band.r << "," << band.g << "," << band.b);
        const run_result plain = run(plain_curtain, band, 0);
        const run_result ours = run(run_curtain, band, 0);
        ASSERT_EQ(plain.frames.size(), 600u);
        for (int r = 0; r < 600; ++r)
            ASSERT_EQ(ours.frames[r], plain.frames[r]) << "step " << r;
        // The counter is left high for whoever reads it next.
        EXPECT_EQ(plain.ticks, 31);
        EXPECT_EQ(ours.ticks, 31);
    }
}

TEST_F(Curtain, HeldLeftButtonOnlyRaisesTheCounterMore)
{
    const run_result free = run(run_curtain, rules_curtain_colour, 0);
    const run_result held = run(run_curtain, rules_curtain_colour, 1);
    // The button may change the counter only, never a pixel.
    EXPECT_EQ(held.frames, free.frames);
    EXPECT_EQ(free.ticks, 31);
    EXPECT_EQ(held.ticks, 60);
}

TEST_F(Curtain, HookRunsAfterEachStepsRest)
{
    set_pictures();
    hook_calls.clear();
    run_curtain(rules_curtain_colour, 1, record_hook);
    ASSERT_EQ(hook_calls.size(), 600u);
    for (int r = 0; r < 600; ++r) {
        EXPECT_EQ(hook_calls[r].first, r);
        EXPECT_EQ(hook_calls[r].second, std::size_t(r + 1)) << "rests before the hook of step " << r;
    }
    EXPECT_EQ(pause_calls, std::vector<unsigned>(600, 1));
}

TEST_F(Curtain, KeepsTheCounterAboveTheShiftThresholdWithTimePassing)
{
    set_pictures();
    // With real time passing, the exact count is no longer predictable, so only a lower bound is
    // checked. The stage clock has to be put back afterwards.
    use_time_source(monotonic_time);
    run_curtain(level_curtain_colour, 5, nullptr);
    EXPECT_GT(ticks(), 5);
    use_time_source(stage_clock);
}

// Row y of the screen at a captured step, against what the steps make of it.
enum class row_kind
{
    revealed,  // the new picture
    light,
    dark,
    band,      // old row 2r - y, mirrored, with every even column striped
    old        // the old picture, untouched
};

row_kind expected_row(int r, int y)
{
    // k is the distance below the row being revealed; zero or less means the new picture is
    // already there.
    const int k = y - r;
    if (k <= 0)
        return row_kind::revealed;
    if (k == 1)
        return row_kind::light;
    // Near the top there is no row to mirror: at step 10, row 22 would need old row 10 - 12 = -2,
    // so it still shows the old picture.
    if (k < 30)
        return r - k >= 0 ? row_kind::band : row_kind::old;
    // Row r + 31 is the line drawn in this step and row r + 30 the one left by the step before,
    // which is why the second needs r to be one higher.
    if ((k == 30 && r >= 32) || (k == 31 && r >= 31))
        return row_kind::dark;
    return row_kind::old;
}

void check_frame(BITMAP *frame, BITMAP *old_picture, int r, int stripe)
{
    for (int y = 0; y < 600; ++y) {
        const row_kind kind = expected_row(r, y);
        for (int x = 0; x < 800; ++x) {
            int want = 0;
            switch (kind) {
            case row_kind::revealed: want = getpixel(next_frame, x, y); break;
            case row_kind::light: want = makecol(155, 150, 150); break;
            case row_kind::dark: want = makecol(50, 30, 30); break;
            // 2r - y equals r - k: at step 60, row 70 shows old row 50.
            case row_kind::band: want = x % 2 == 0 ? stripe : getpixel(old_picture, x, 2 * r - y); break;
            case row_kind::old: want = getpixel(old_picture, x, y); break;
            }
            // A fatal assertion stops at the first wrong pixel instead of reporting up to 480000
            // of them.
            ASSERT_EQ(getpixel(frame, x, y), want) << "step " << r << ", pixel " << x << ", " << y;
        }
    }
}

struct frame_case
{
    int step;
    rgb stripe;  // the band's even columns: the band colour while it shows rows 0..30
};

void check_frames(rgb band, const std::vector<frame_case> &cases)
{
    set_pictures();
    BITMAP *old_picture = create_bitmap(800, 600);
    // The run overwrites the screen, and prev_frame gets striped, so the checks need their own
    // copy of the old picture.
    blit(screen, old_picture, 0, 0, 0, 0, 800, 600);
    for (const frame_case &c : cases)
        captured[c.step] = create_bitmap(800, 600);

    on_pause = capture_frame;
    run_curtain(band, 5, nullptr);

    for (const frame_case &c : cases)
        check_frame(captured[c.step], old_picture, c.step, make_colour(c.stripe));
    EXPECT_TRUE(same_pixels(screen, next_frame, 0, 0, 800, 600));
    EXPECT_TRUE(same_pixels(back_buffer, next_frame, 0, 0, 800, 600));
    destroy_bitmap(old_picture);
}

TEST_F(Curtain, BandAndEdgeLinesAtTheLevelStart)
{
    const rgb stripe{88, 66, 66};
    // The steps sit at the edges of the cases: 28 still lacks a source row for the last band row,
    // 31 draws the first dark line, 571 is the first whose band runs off the bottom, and 599
    // reveals the last row.
    check_frames({88, 66, 66}, {{0, stripe}, {28, stripe}, {30, stripe}, {31, stripe}, {60, stripe},
                                {571, stripe}, {599, stripe}});
}

TEST_F(Curtain, RulesBandShowsItsColourUntilThePassedRowsComeUp)
{
    const rgb band{99, 77, 77}, rows{88, 66, 66};
    // Step 31 folds down old rows 2 to 29, all within the top 31 that carry the band colour. Step
    // 60 folds rows 31 to 58 and is the first to use none of those, so only the colour of the
    // passed rows is left.
    check_frames(band, {{28, band}, {30, band}, {31, band}, {60, rows}, {571, rows}});
}

}  // namespace
