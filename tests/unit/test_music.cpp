// SPDX-License-Identifier: MIT
// The music handles: which group track a level plays, and how a solved
// level starts it.
#include <gtest/gtest.h>

#include <vector>

#include "board/patterns.h"
#include "resources/music.h"
#include "support/headless.h"
#include "support/stream_calls.h"

namespace {

// Checks which group track a level selects and which stream calls start it. A hook installed for
// each test records those calls, and current_level decides the track that start_group_track uses.
// The last test puts a real stream into one of the shared handles and asks it for its state.
class music : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved_level = current_level;
        recorded_calls.clear();
        on_stream_call = record_stream_call;
    }
    void TearDown() override
    {
        // Removes the recorder so that streams used by later tests no longer add to
        // recorded_calls.
        on_stream_call = nullptr;
        current_level = saved_level;
    }

private:
    int saved_level = 1;
};

TEST_F(music, each_level_plays_the_track_of_its_group_of_five)
{
    // The first and last level of each group: levels 1 to 5 give 0, and level 6 is the first to
    // give 1.
    const struct
    {
        int level, group;
    } cases[] = {{1, 0},  {5, 0},  {6, 1},  {10, 1}, {11, 2},
                 {15, 2}, {16, 3}, {20, 3}, {21, 4}, {25, 4}};
    // Comparing addresses identifies the handle itself, so the check works whether or not a stream
    // is loaded.
    for (const auto &c : cases)
        EXPECT_EQ(&group_track_of(c.level), &group_tracks[c.group]) << "level " << c.level;
}

TEST_F(music, a_solved_level_starts_its_group_track_looping_at_nine_tenths)
{
    const struct
    {
        int level, group;
    } cases[] = {{1, 0}, {5, 0}, {6, 1}, {13, 2}, {20, 3}, {21, 4}, {25, 4}};
    for (const auto &c : cases) {
        // Each case must see just its own three calls.
        recorded_calls.clear();
        current_level = c.level;

        start_group_track();

        const stream_handle *track = &group_tracks[c.group];
        // Stops here on a wrong count, before the indexing below could run past the end.
        ASSERT_EQ(recorded_calls.size(), 3u) << "level " << c.level;
        EXPECT_EQ(recorded_calls[0].handle, track);
        EXPECT_EQ(recorded_calls[0].call, stream_call::set_volume);
        EXPECT_EQ(recorded_calls[0].value, 0.9f);
        EXPECT_EQ(recorded_calls[1].handle, track);
        EXPECT_EQ(recorded_calls[1].call, stream_call::set_repeat);
        EXPECT_EQ(recorded_calls[1].value, 1.0f);
        EXPECT_EQ(recorded_calls[2].handle, track);
        EXPECT_EQ(recorded_calls[2].call, stream_call::play);
    }
}

TEST_F(music, no_track_starts_outside_the_levels)
{
    // 0 and 26 lie just outside the valid levels 1 to 25.
    for (int level : {-1, 0, 26}) {
        current_level = level;
        start_group_track();
    }
    EXPECT_TRUE(recorded_calls.empty());
}

TEST_F(music, a_started_group_track_really_plays_and_repeats)
{
    ASSERT_TRUE(audio_device) << "no output device: run with ALSOFT_DRIVERS=null";
    // Keeps the shared handle so that it can be put back at the end.
    stream_handle saved = group_tracks[2];
    group_tracks[2] = open_stream(data_file("muz/muz4.kes").c_str());
    ASSERT_TRUE(group_tracks[2]);
    // Level 12 lies in the group of levels 11 to 15, which is index 2, the handle replaced above.
    current_level = 12;

    start_group_track();

    EXPECT_TRUE(stream_playing(group_tracks[2]));
    EXPECT_TRUE(stream_repeats(group_tracks[2]));
    EXPECT_FLOAT_EQ(stream_volume(group_tracks[2]), 0.9f);
    group_tracks[2] = saved;
}

}  // namespace
