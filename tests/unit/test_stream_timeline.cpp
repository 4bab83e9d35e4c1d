// SPDX-License-Identifier: MIT
// Where a stream is on the game's clock, with no sound device anywhere: the
// place after plays, stops, rewinds and changes of repeat, a repeating
// track going round, a single play holding at its end, and the count of
// fresh starts that tells the output to start a voice again.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/stream_timeline.h"

namespace {

using namespace std::chrono_literals;

constexpr int test_rate = 1000;     // frames a second: a frame a millisecond
constexpr long test_frames = 2000;  // a two-second file
// Places are compared as doubles; a millionth of a frame leaves room for rounding in the clock
// arithmetic but not for being a whole frame off.
constexpr double frame_slack = 1e-6;

enum class op { play, pause, rewind, repeat_on, repeat_off };

struct step
{
    int at_ms;
    op what;
};

// One row of the table: the steps are applied in order, then the stream is looked at once, look_ms
// after opening. A look only reads, so starts is the count that the steps alone have left.
struct timeline_case
{
    const char *name;
    std::vector<step> steps;
    int look_ms;
    double frame;
    bool sounding;
    unsigned starts;
};

// An arbitrary moment for the stream's opening, far from the clock's epoch.
const timeline_clock::time_point opened = timeline_clock::time_point{} + 1000h;

// Each moment in these tests is an offset from the opening. At test_rate an offset of 500 ms is
// also 500 frames, so the numbers in the table can be read as either.
timeline_clock::time_point at(int ms)
{
    return opened + std::chrono::milliseconds(ms);
}

// A change of repeat is given its moment as well, because the place reached by then depends on
// whether the passes so far were repeating.
void apply(stream_timeline &t, const step &s)
{
    switch (s.what) {
    case op::play:
        timeline_play(t, at(s.at_ms));
        break;
    case op::pause:
        timeline_pause(t, at(s.at_ms));
        break;
    case op::rewind:
        timeline_rewind(t, at(s.at_ms));
        break;
    case op::repeat_on:
        timeline_set_repeat(t, true, at(s.at_ms));
        break;
    case op::repeat_off:
        timeline_set_repeat(t, false, at(s.at_ms));
        break;
    }
}

// The steps must come in time order, as nothing here sorts them. A frames of 0 stands for an empty
// file.
stream_timeline after(const std::vector<step> &steps, long frames = test_frames)
{
    stream_timeline t = timeline_at_start(test_rate, frames, opened);
    for (const step &s : steps)
        apply(t, s);
    return t;
}

TEST(stream_timeline, the_place_follows_the_clock_through_every_operation)
{
    // Where repeat is cleared at 2500, the second pass has been running since 2000: at 3000 it is
    // at frame 1000, and it ends at 4000, so a look at 4500 finds it held at 2000. A rewind adds a
    // start even when the stream is stopped, which is why those rows expect 2 starts with nothing
    // sounding.
    const timeline_case cases[] = {
        {"opened: stopped at the beginning", {}, 500, 0, false, 0},
        {"playing moves on with the clock", {{0, op::play}}, 500, 500, true, 1},
        {"a play opened later starts from the beginning", {{300, op::play}}, 800, 500, true, 1},
        {"a stop holds the place", {{0, op::play}, {700, op::pause}}, 1500, 700, false, 1},
        {"play after a stop resumes there, afresh", {{0, op::play}, {700, op::pause}, {1000, op::play}}, 1200, 900, true, 2},
        {"play while playing changes nothing", {{0, op::play}, {300, op::play}}, 500, 500, true, 1},
        {"a single play holds at its end", {{0, op::play}}, 2500, 2000, false, 1},
        {"play at a single play's end does nothing", {{0, op::play}, {2500, op::play}}, 3000, 2000, false, 1},
        {"repeating goes round at the end", {{0, op::repeat_on}, {0, op::play}}, 2500, 500, true, 1},
        {"a device back after 6.3 s starts the repeating track where it would be",
         {{0, op::repeat_on}, {0, op::play}}, 6300, 300, true, 1},
        {"repeat cleared mid-pass plays that pass out", {{0, op::repeat_on}, {0, op::play}, {2500, op::repeat_off}}, 3000, 1000, true, 1},
        {"repeat cleared mid-pass then holds at the end", {{0, op::repeat_on}, {0, op::play}, {2500, op::repeat_off}}, 4500, 2000, false, 1},
        {"repeat set while stopped keeps the place", {{0, op::play}, {500, op::pause}, {600, op::repeat_on}}, 900, 500, false, 1},
        {"rewind while playing plays on from the beginning", {{0, op::play}, {800, op::rewind}}, 1100, 300, true, 2},
        {"rewind while stopped stays stopped at the beginning", {{0, op::play}, {800, op::pause}, {900, op::rewind}}, 1500, 0, false, 2},
        {"rewind after a single play ran out stays stopped", {{0, op::play}, {2500, op::rewind}}, 3000, 0, false, 2},
        {"play after that rewind starts again", {{0, op::play}, {2500, op::rewind}, {3000, op::play}}, 3400, 400, true, 3},
        {"rewind of a repeating track mid-pass", {{0, op::repeat_on}, {0, op::play}, {3000, op::rewind}}, 3250, 250, true, 2},
    };
    // SCOPED_TRACE puts the row's name on any failure below it, and EXPECT rather than ASSERT lets
    // the remaining rows run.
    for (const timeline_case &c : cases) {
        SCOPED_TRACE(c.name);
        const stream_timeline t = after(c.steps);
        EXPECT_NEAR(timeline_frame(t, at(c.look_ms)), c.frame, frame_slack);
        EXPECT_EQ(timeline_sounding(t, at(c.look_ms)), c.sounding);
        EXPECT_EQ(t.starts, c.starts);
    }
}

// The end is the first moment past the last frame: at 1999 ms the play still sounds, at 2000 ms it
// has run out. For a play that was never stopped, sounding and run out are exact opposites.
TEST(stream_timeline, a_single_play_runs_out_only_at_its_end)
{
    const stream_timeline t = after({{0, op::play}});
    const struct
    {
        int look_ms;
        bool ran_out;
    } looks[] = {{0, false}, {1999, false}, {2000, true}, {9000, true}};
    for (const auto &l : looks) {
        EXPECT_EQ(timeline_ran_out(t, at(l.look_ms)), l.ran_out) << l.look_ms;
        EXPECT_EQ(timeline_sounding(t, at(l.look_ms)), !l.ran_out) << l.look_ms;
    }
    // By 9000 ms a repeating track has gone round four times and is 1000 frames into its fifth
    // pass, so it has no end to run out at.
    const stream_timeline repeating = after({{0, op::repeat_on}, {0, op::play}});
    EXPECT_FALSE(timeline_ran_out(repeating, at(9000)));
}

// With no frames, play is refused outright: the stream is not marked as playing and no start is
// counted, so an output watching the count has nothing to begin.
TEST(stream_timeline, an_empty_file_never_plays)
{
    const stream_timeline t = after({{0, op::play}}, 0);
    EXPECT_FALSE(t.playing);
    EXPECT_EQ(t.starts, 0u);
    EXPECT_EQ(timeline_frame(t, at(500)), 0.0);
    EXPECT_FALSE(timeline_sounding(t, at(500)));
}

TEST(stream_timeline, seconds_from_frames_and_none_without_a_rate)
{
    const stream_timeline t = after({{0, op::play}, {1250, op::pause}});
    // The stop at 1250 ms fixes the place at frame 1250, so a look at 3000 ms still gives 1250 /
    // 1000 = 1.25 s.
    EXPECT_NEAR(timeline_seconds(t, at(3000)), 1.25, 1e-9);
    EXPECT_DOUBLE_EQ(timeline_length_seconds(t), 2.0);

    // A rate of 0 would make the division by it meaningless; both the place and the length must
    // come back as exactly 0.
    stream_timeline no_rate = timeline_at_start(0, test_frames, opened);
    timeline_play(no_rate, at(0));
    EXPECT_EQ(timeline_seconds(no_rate, at(500)), 0.0);
    EXPECT_EQ(timeline_length_seconds(no_rate), 0.0);
}

}  // namespace
