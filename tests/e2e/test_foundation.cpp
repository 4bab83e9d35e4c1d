// SPDX-License-Identifier: MIT
// The real game on 16- and 24-bit displays: its window, the opening screens,
// the first level's screen, and Esc ending it with the progress file untouched.
#include <filesystem>

#include "game_screen.h"
#include "progress_file.h"
#include "screens/title.h"
#include "time_limits.h"

namespace
{
// Title lines stand from the first line's y to below the last one.
constexpr region title_text_area{title_lines_at.x, title_line_y(1), screen_width - title_lines_at.x,
                                 title_line_y(title_line_count) + title_line_step - title_line_y(1)};
// One line step high, so the credit line is looked for in its own slot and not anywhere in the
// title text.
constexpr region credit_line_area{title_lines_at.x, title_line_y(credit_slot),
                                  screen_width - title_lines_at.x, title_line_step};
constexpr region rules_text_area{rules_lines_at.x, rules_lines_at.y, screen_width - rules_lines_at.x,
                                 rules_line_step * rules_line_count};

struct start_case
{
    const char *name;
    int depth;
    // Also picks the check at the end: 0 expects that no file appeared, any other value that the
    // file still reads the same.
    int saved_level;  // 0: no progress file
};

// Names the case in gtest's output instead of dumping its bytes.
void PrintTo(const start_case &c, std::ostream *out)
{
    *out << c.name;
}

class first_level : public testing::TestWithParam<start_case>
{
};

// ASSERT stops the run where the later steps need the earlier one, such as a window to play in;
// EXPECT lets the picture checks all report from one run.
TEST_P(first_level, shows_the_opening_and_the_level_then_ends_on_escape)
{
    const start_case &c = GetParam();
    // Without saved progress the banner must show level 1: a saved_level of 0 gives 1, while 7
    // stays 7.
    const int level = c.saved_level ? c.saved_level : 1;
    game_setup setup;
    if (c.saved_level)
        setup.progress = progress_text(c.saved_level);

    session s;
    ASSERT_TRUE(start_session(s, c.depth, setup));
    ASSERT_TRUE(find_game_window(s, window_limit));
    EXPECT_EQ(s.window.width, screen_width);
    EXPECT_EQ(s.window.height, screen_height);

    opening seen;
    ASSERT_TRUE(play_to_first_level(s, seen));
    // The shots are saved before anything is checked, pass or fail, so that each failure message
    // below can carry its own.
    const std::string title = save_shot(s, seen.title, "title");
    const std::string rules = save_shot(s, seen.rules, "rules");
    const std::string goal = save_shot(s, seen.goal, "goal before the deal");
    const std::string dealt = save_shot(s, seen.dealt, "dealt");

    // One pixel of the colour is enough: this tells that text was drawn, not what it says.
    EXPECT_GT(count_pixels(seen.title, title_text_area, title_line_colour), 0) << title;
    EXPECT_GT(count_pixels(seen.title, credit_line_area, title_line_colour), 0) << "no credit line; " << title;
    EXPECT_GT(count_pixels(seen.rules, rules_text_area, rules_text_colour), 0) << rules;
    EXPECT_TRUE(shows_level_banner(seen.goal, level)) << goal;
    EXPECT_TRUE(shows_game_screen(seen.dealt)) << dealt;
    EXPECT_TRUE(shows_level_banner(seen.dealt, level)) << dealt;
    std::map<int, std::vector<rgb>> count_looks;
    EXPECT_TRUE(shows_true_count(seen.dealt, count_looks)) << dealt;

    ASSERT_TRUE(move_to(s, idle_point));
    ASSERT_TRUE(hold_key(*s.display, "Escape"));
    EXPECT_TRUE(expect_clean_exit(s, exit_limit));

    // Read after the wait for the exit, so that a write made while the game closes is caught too.
    const std::string progress_file = s.game->directory + "/data.txt";
    if (c.saved_level)
        EXPECT_EQ(read_text(progress_file), progress_text(c.saved_level));
    else
        EXPECT_FALSE(std::filesystem::exists(progress_file)) << "a level left by Esc was saved";
}

// Depth and start change together, so two runs cover both depths and both starts, not all four
// pairings. The names become part of the test names, where gtest takes only letters, digits and
// underscores and wants no duplicates.
INSTANTIATE_TEST_SUITE_P(start, first_level,
                         testing::Values(start_case{"fresh_on_16_bit", 16, 0},
                                         start_case{"saved_level_7_on_24_bit", 24, 7}),
                         [](const testing::TestParamInfo<start_case> &p) { return p.param.name; });
}  // namespace
