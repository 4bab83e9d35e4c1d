// SPDX-License-Identifier: MIT
// The first level played with real input: each drag moves exactly its line
// by one cell, a held drag keeps moving it, the count follows the board, the
// speed button cycles, and the game's own close button or the window
// manager's ends the game.
#include <filesystem>

#include "game_screen.h"
#include "time_limits.h"

namespace
{
// At "5" a shift takes about 0.7 s: a drag lets go well inside its first
// shift, and a held one lasts into the second or third.
constexpr auto single_drag_hold = 200ms;
constexpr auto held_drag_hold = 1500ms;
constexpr int held_drag_min_cells = 2;

constexpr point close_button_middle{close_zone.x + close_zone.w / 2, close_zone.y + close_zone.h / 2};

enum class ending
{
    close_button,
    window_manager
};

struct play_case
{
    const char *name;
    int depth;
    ending how;
};

// Names the case in gtest's output instead of dumping its bytes.
void PrintTo(const play_case &c, std::ostream *out)
{
    *out << c.name;
}

// The speed button as it looks with the pointer elsewhere: digit not lit.
testing::AssertionResult speed_look(session &s, std::vector<rgb> &look)
{
    image seen;
    if (auto r = wait_for_unlit_speed(s, seen); !r)
        return r;
    look = cut(seen, speed_look_area);
    return testing::AssertionSuccess();
}

testing::AssertionResult check_drag(session &s, line_move m, std::chrono::milliseconds hold,
                                    int fewest_cells, int most_cells,
                                    std::map<int, std::vector<rgb>> &count_looks)
{
    image before, after;
    if (auto still = wait_for_still_board(s, before); !still)
        return still;
    const board_colours board = board_of(before);
    const int line = distinct_line(board, m);
    if (line < 0)
        return testing::AssertionFailure() << "no line to drag " << name_of(m) << " in" << describe(board);
    if (auto dragged = drag_line(s, m, line, hold); !dragged)
        return dragged;
    if (auto still = wait_for_still_board(s, after); !still)
        return still;
    const int cells = cells_moved(board, board_of(after), m, line);
    if (cells < fewest_cells || cells > most_cells) {
        const std::string shot = save_shot(s, after, std::string("after ") + name_of(m));
        return testing::AssertionFailure()
               << "drag " << name_of(m) << " on line " << line << " moved it " << cells
               << " cells (-1: not a move of that line alone), expected " << fewest_cells << ".."
               << most_cells << "; before:" << describe(board) << "\nafter:" << describe(board_of(after))
               << "\nscreenshot: " << shot;
    }
    if (auto counted = shows_true_count(after, count_looks); !counted)
        return counted << "; screenshot: " << save_shot(s, after, std::string("count after ") + name_of(m));
    return testing::AssertionSuccess();
}

class playing : public testing::TestWithParam<play_case>
{
};

TEST_P(playing, drags_count_and_speed_then_closing)
{
    session s;
    ASSERT_TRUE(start_session(s, GetParam().depth));
    ASSERT_TRUE(find_game_window(s, window_limit));
    opening seen;
    ASSERT_TRUE(play_to_first_level(s, seen));
    std::map<int, std::vector<rgb>> count_looks;
    EXPECT_TRUE(shows_true_count(seen.dealt, count_looks)) << save_shot(s, seen.dealt, "dealt");

    // The pointer on the button's face lights the digit; elsewhere it is
    // dimmed again (speed_look waits for that).
    ASSERT_TRUE(move_to(s, speed_button_middle));
    EXPECT_TRUE(wait_until(s, "the speed digit lit under the pointer", speed_limit, [](const image &p) {
        return count_pixels(p, speed_look_area, speed_digit_lit) > 0;
    }));

    // Four clicks: "1" to "5", each look new. At "5" the drags below can
    // let go while the shift is still running.
    std::vector<std::vector<rgb>> looks(1);
    ASSERT_TRUE(speed_look(s, looks[0]));
    for (int k = 1; k < speed_settings; ++k) {
        ASSERT_TRUE(click_at(s, speed_button_middle));
        looks.emplace_back();
        ASSERT_TRUE(speed_look(s, looks.back()));
        for (int before = 0; before < k; ++before)
            EXPECT_FALSE(same_colours(looks[before], looks[k]))
                << "speed after " << k << " clicks looks like after " << before;
    }

    for (line_move m : {line_move::row_right, line_move::row_left, line_move::column_down, line_move::column_up})
        EXPECT_TRUE(check_drag(s, m, single_drag_hold, 1, 1, count_looks));
    EXPECT_TRUE(check_drag(s, line_move::column_up, held_drag_hold, held_drag_min_cells, board_rows - 1,
                           count_looks))
        << "a held drag";

    // The fifth click comes back to "1".
    ASSERT_TRUE(click_at(s, speed_button_middle));
    std::vector<rgb> back;
    ASSERT_TRUE(speed_look(s, back));
    EXPECT_TRUE(same_colours(back, looks[0])) << "five clicks do not come back to the first speed";

    if (GetParam().how == ending::close_button)
        ASSERT_TRUE(click_at(s, close_button_middle));
    else
        request_close(*s.display, s.window);
    EXPECT_TRUE(expect_clean_exit(s, exit_limit));
    EXPECT_FALSE(std::filesystem::exists(s.game->directory + "/data.txt")) << "an unsolved level was saved";
}

INSTANTIATE_TEST_SUITE_P(first_level, playing,
                         testing::Values(play_case{"closed_by_its_button_on_16_bit", 16, ending::close_button},
                                         play_case{"closed_by_the_window_manager_on_24_bit", 24,
                                                   ending::window_manager}),
                         [](const testing::TestParamInfo<play_case> &p) { return p.param.name; });
}  // namespace
