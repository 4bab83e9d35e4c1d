// SPDX-License-Identifier: MIT
// A level solved with a real drag. The shuffle is arranged (fixed_rand.c) so
// that level 1 is dealt as its goal with one row moved a cell to the right:
// one drag to the left solves it. Then the level-complete screen, the saved
// progress, level 2 dealt as its own goal (the arranged values are used up)
// and so solved at once, and Esc on its complete screen ends the game there,
// level 2 still the one saved.
#include <filesystem>
#include <thread>

#include "arranged_deal.h"
#include "board/patterns.h"
#include "game_screen.h"
#include "progress_file.h"
#include "screens/level_complete.h"
#include "time_limits.h"

namespace
{
constexpr auto solving_drag_hold = 60ms;
constexpr auto caption_time = 1s;  // the caption comes with the pulse's 20th pass
constexpr int played_level = 1;  // no progress file: the game starts at level 1

constexpr int last_zoom = banner_zoom_frames - 1;
constexpr region banner_area{banner_zoom_at.x - last_zoom, banner_zoom_at.y - last_zoom / 2,
                             banner_zoom_width + 2 * last_zoom, banner_zoom_height + last_zoom};
constexpr region caption_area{caption_at.x, caption_at.y, caption_width, caption_height};
constexpr region close_button_area{close_button_at.x, close_button_at.y, close_button_sprite.w,
                                   close_button_sprite.h};

int pixels_changed(const image &a, const image &b, const region &area)
{
    const std::vector<rgb> x = cut(a, area), y = cut(b, area);
    int n = 0;
    for (size_t k = 0; k < x.size(); ++k)
        n += !same_colour(x[k], y[k]);
    return n;
}

// Wrong cells among those the banner and the caption leave in sight.
int cells_wrong_in_sight(const image &p)
{
    const board_colours board = board_of(p), goal = goal_of(p);
    int wrong = 0;
    for (int j = 0; j < board_rows; ++j)
        for (int i = 0; i < board_columns; ++i) {
            const point at = board_sample(i, j);
            const bool hidden = contains(banner_area, at.x, at.y) || contains(caption_area, at.x, at.y);
            wrong += !hidden && !same_colour(board[cell_index(i, j)], goal[cell_index(i, j)]);
        }
    return wrong;
}

TEST(level_complete, solving_a_level_shows_its_screen_and_saves_the_next_level)
{
    const int row = turnable_row(level_patterns[played_level - 1]);
    ASSERT_GE(row, 0);
    game_setup setup;
    setup.environment = {std::string("LD_PRELOAD=") + E2E_FIXED_RAND,
                         "KESMORA_TEST_RAND=" + row_turned_right(row)};
    session s;
    ASSERT_TRUE(start_session(s, 16, setup));
    ASSERT_TRUE(find_game_window(s, window_limit));
    opening seen;
    ASSERT_TRUE(play_to_first_level(s, seen));
    const std::string dealt = save_shot(s, seen.dealt, "dealt");
    ASSERT_EQ(cells_moved(goal_of(seen.dealt), board_of(seen.dealt), line_move::row_right, row), 1)
        << "the deal is not the goal with row " << row << " moved right; " << dealt;

    // The solved board shows only for the 0.55 s before the banner: the
    // complete screen is what proves the solve.
    ASSERT_TRUE(drag_line(s, line_move::row_left, row, solving_drag_hold));
    ASSERT_TRUE(wait_until(s, "the level-complete pulse", screen_limit, pulsing));
    std::this_thread::sleep_for(caption_time);
    image complete = grab(s);
    const std::string shot = save_shot(s, complete, "level complete");
    EXPECT_TRUE(pulsing(complete)) << shot;
    EXPECT_EQ(cells_wrong_in_sight(complete), 0) << "the board under the banner is not the goal; " << shot;
    EXPECT_GT(pixels_changed(seen.dealt, complete, banner_area), banner_area.w * banner_area.h / 4)
        << "no completion banner; " << shot;
    EXPECT_GT(pixels_changed(seen.dealt, complete, caption_area), 0) << "no caption; " << shot;
    EXPECT_GT(pixels_changed(seen.dealt, complete, close_button_area), 0) << "the close button stays; " << shot;
    EXPECT_FALSE(std::filesystem::exists(s.game->directory + "/data.txt")) << "progress saved before the click";

    // Level 2 comes dealt as its goal: its own complete screen follows at once.
    ASSERT_TRUE(click_at(s, idle_point));
    const int next = played_level + 1;
    ASSERT_TRUE(wait_until(s, "the next level's banner over a fresh board", screen_limit,
                           [&](const image &p) { return shows_level_banner(p, next) && !pulsing(p); }));
    EXPECT_TRUE(holds_level(s.game->directory + "/data.txt", next));
    ASSERT_TRUE(wait_until(s, "the next level solved at once", screen_limit, pulsing, &complete));
    const std::string second = save_shot(s, complete, "next level complete");
    EXPECT_TRUE(shows_level_banner(complete, next)) << second;

    ASSERT_TRUE(hold_key(*s.display, "Escape"));
    EXPECT_TRUE(expect_clean_exit(s, exit_limit));
    EXPECT_TRUE(holds_level(s.game->directory + "/data.txt", next));
}

// Once the window has shown every green of the pulse, the game paints the
// grid and the frame straight into the window. On a 24-bit display, where
// copies to the window convert each pixel: between two looks, only the
// pulse's pixels change, all of them, each to the green of its look.
TEST(level_complete, the_painted_pulse_changes_its_areas_and_nothing_else)
{
    game_setup setup;
    setup.environment = {std::string("LD_PRELOAD=") + E2E_FIXED_RAND, "KESMORA_TEST_RAND="};
    session s;
    ASSERT_TRUE(start_session(s, 24, setup));
    ASSERT_TRUE(find_game_window(s, window_limit));
    image seen;
    ASSERT_TRUE(press_continue(s, seen));
    ASSERT_TRUE(wait_until(s, "the rules page", screen_limit, continue_frame_gone));
    ASSERT_TRUE(press_continue(s, seen));
    ASSERT_TRUE(move_to(s, idle_point));
    ASSERT_TRUE(wait_until(s, "the level-complete pulse", screen_limit, pulsing));
    std::this_thread::sleep_for(caption_time);  // the whole first sweep, and the caption
    const image first = grab(s);
    image second;
    const rgb first_green = pixel_at(first, frame_pulse_point);
    ASSERT_TRUE(wait_until(s, "another green", screen_limit, [&](const image &p) {
        return pulsing(p) && !same_colour(pixel_at(p, frame_pulse_point), first_green);
    }, &second));
    const rgb second_green = pixel_at(second, frame_pulse_point);
    const std::string shots = save_shot(s, first, "pulse look 1") + ", " + save_shot(s, second, "pulse look 2");
    int pulsed = 0, strays = 0;
    for (std::size_t k = 0; k < first.pixels.size(); ++k) {
        const bool was = same_colour(first.pixels[k], first_green), is = same_colour(second.pixels[k], second_green);
        pulsed += was && is;
        strays += was != is || (!was && !same_colour(first.pixels[k], second.pixels[k]));
    }
    EXPECT_EQ(strays, 0) << shots;
    // The grid's lines and the frame, about 40,000 pixels.
    EXPECT_GT(pulsed, 30000) << shots;
    ASSERT_TRUE(hold_key(*s.display, "Escape"));
    EXPECT_TRUE(expect_clean_exit(s, exit_limit));
}
}  // namespace
