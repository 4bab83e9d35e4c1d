// SPDX-License-Identifier: MIT
// The music as it comes out of the real game, recorded by OpenAL Soft's wave
// writer (the clicks play there too, and are left out of the comparisons): silence until the title picture has stood for a second, then the
// intro from its beginning at volume 0.4 through the title; silence while a
// level is played; and on its solve the group track of levels 1-5 from its
// beginning at 0.9. The shuffle is arranged (fixed_rand.c) so that level 1
// is dealt as its goal with one row turned a cell to the right.
#include <iostream>
#include <thread>

#include "arranged_deal.h"
#include "decoded_track.h"
#include "board/patterns.h"
#include "game_screen.h"
#include "listening.h"
#include "screens/level_complete.h"
#include "screens/title.h"
#include "time_limits.h"

namespace
{
constexpr auto solving_drag_hold = 60ms;
// Long enough to hear that a level is played in silence, and then that
// its solve brought music.
constexpr auto played_time = 2s;
constexpr auto complete_time = 3s;

constexpr double click_length = 0.06;  // s, the click (45 ms) and a margin
constexpr double press_allowance = 1.0;  // s
constexpr auto speed_clicks_fade = 500ms;
// The writer mixes a little ahead of the clock and in bursts when it has
// fallen behind, so a sound lands near, not at, the moment it was started;
// and the game's rest() runs long on a busy machine.
constexpr double early_allowance = 0.3;  // s
constexpr double late_allowance = 0.5;   // s

// The title's "DALEJ" frame, whose passing means the rules page is coming.
bool continue_frame_in_sight(const image &p)
{
    const region top_edge{continue_frame_top_left.x, continue_frame_top_left.y,
                          continue_frame_bottom_right.x - continue_frame_top_left.x + 1, 1};
    const int plain = count_pixels(p, top_edge, continue_frame_colour);
    return plain + count_pixels(p, top_edge, continue_frame_lit_colour) == top_edge.w;
}

// Where in the recording the run's turning points fell.
struct run_marks
{
    moment title;             // the title picture shown
    double title_left = 0;    // its DALEJ clicked: the intro is still at its volume
    double play_began = 0;    // level 1 dealt and standing still
    double solving = 0;       // the solving drag begins
    moment complete;          // the level-complete screen shown
    double leaving = 0;       // the group track heard for a while
};

// Through the title and the rules page to level 1 dealt.
testing::AssertionResult play_to_dealt_level(session &s, const std::string &recording, run_marks &marks,
                                             image &dealt)
{
    if (auto r = wait_and_mark(s, recording, "the title picture", title_picture_limit, title_shown, marks.title);
        !r)
        return r;
    image seen;
    if (auto r = press_continue(s, seen); !r)
        return r;
    // The press's click is heard over the intro, and may be in the recording
    // already: the writer mixes a little ahead.
    marks.title_left = seconds_recorded(recording) - press_allowance;
    auto covered = [](const image &p) { return !continue_frame_in_sight(p); };
    if (auto r = wait_until(s, "the curtain over the title's DALEJ", screen_limit, covered); !r)
        return r;
    if (auto r = press_continue(s, seen); !r)
        return r;
    if (auto r = wait_until(s, "the remaining count after the deal", deal_limit, count_shown); !r)
        return r;
    if (auto r = wait_for_still_board(s, dealt); !r)
        return r;
    // At speed 5 the solving slide's click is over long before the slide
    // ends and the group track starts. The speed button's clicks die away
    // before play is listened to.
    for (int click = 1; click < speed_settings; ++click)
        if (auto r = click_at(s, speed_button_middle); !r)
            return r;
    std::this_thread::sleep_for(speed_clicks_fade);
    marks.play_began = seconds_recorded(recording);
    return testing::AssertionSuccess();
}

// Leaves the level alone for a while, solves it and listens on.
testing::AssertionResult solve_level(session &s, const std::string &recording, int row, run_marks &marks)
{
    std::this_thread::sleep_for(played_time);
    marks.solving = seconds_recorded(recording);
    if (auto r = drag_line(s, line_move::row_left, row, solving_drag_hold); !r)
        return r;
    if (auto r = wait_and_mark(s, recording, "the level-complete screen", screen_limit, pulsing,
                               marks.complete);
        !r)
        return r;
    std::this_thread::sleep_for(complete_time);
    marks.leaving = seconds_recorded(recording);
    return testing::AssertionSuccess();
}

TEST(music_heard, the_title_starts_the_intro_and_a_solved_level_its_group_track)
{
    sound intro, first_group;
    ASSERT_TRUE(decode(intro_file, intro));
    ASSERT_TRUE(decode(first_group_file, first_group));
    const int row = turnable_row(level_patterns[0]);
    ASSERT_GE(row, 0);

    game_setup setup;
    setup.environment = {std::string("LD_PRELOAD=") + E2E_FIXED_RAND,
                         "KESMORA_TEST_RAND=" + row_turned_right(row)};
    ask_for_recording(setup);
    session s;
    ASSERT_TRUE(start_session(s, 16, setup));
    const std::string recording = s.game->directory + "/" + recording_name;
    ASSERT_TRUE(find_game_window(s, window_limit));

    run_marks marks;
    image dealt;
    ASSERT_TRUE(play_to_dealt_level(s, recording, marks, dealt));
    const std::string dealt_shot = save_shot(s, dealt, "dealt");
    ASSERT_EQ(cells_moved(goal_of(dealt), board_of(dealt), line_move::row_right, row), 1)
        << "the deal is not the goal with row " << row << " turned right; " << dealt_shot;
    ASSERT_TRUE(solve_level(s, recording, row, marks));
    ASSERT_TRUE(press_key(*s.display, "Escape"));
    ASSERT_TRUE(click_at(s, idle_point));
    EXPECT_TRUE(expect_clean_exit(s, exit_limit));
    release_key(*s.display, "Escape");

    sound heard;
    bool closed = false;
    ASSERT_TRUE(read_recording(recording, heard, closed));
    EXPECT_TRUE(closed) << "the game ended without closing its audio device: " << recording
                        << " still has the length its writer put in the header at the start";

    const double quiet_until = marks.title.earliest + title_pause - early_allowance;
    const moment intro_start{quiet_until, marks.title.latest + title_pause + late_allowance};
    double intro_started = 0, group_started = 0;
    EXPECT_TRUE(silent(heard, 0, quiet_until)) << "before the intro";
    EXPECT_TRUE(plays_from_start(heard, intro, intro_volume, intro_start, marks.title_left, intro_started))
        << "the intro, " << intro_file;
    EXPECT_TRUE(silent(heard, marks.play_began, marks.solving)) << "while level 1 is played";
    // The solving slide's click comes first, over by the time the track starts.
    const double click = first_sound(heard, marks.solving, marks.complete.latest);
    ASSERT_GE(click, 0) << "no click for the solving slide; " << levels_by_second(heard, marks.solving, marks.leaving);
    EXPECT_TRUE(plays_from_start(heard, first_group, group_volume, {click + click_length, marks.complete.latest},
                                 marks.leaving, group_started))
        << "the group track of level 1, " << first_group_file;

    std::cout << "title shown " << marks.title.earliest << "-" << marks.title.latest << " s, intro from "
              << intro_started << " s, title left " << marks.title_left << " s; played " << marks.play_began
              << "-" << marks.solving << " s, group track from " << group_started << " s, complete screen by "
              << marks.complete.latest << " s, left " << marks.leaving << " s\n"
              << levels_by_second(heard, 0, marks.leaving) << "\n";
}
}  // namespace
