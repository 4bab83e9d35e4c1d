// SPDX-License-Identifier: MIT
// The picture at a whole-number scale. On each screen size the window takes
// the largest scale that fits; the title, once "DALEJ" shows, is the 1 x
// title with every pixel an s x s block; a level is solved through the
// scaled window's input. The plain way of presenting leaves the same pixels
// as the scaled window at 1 x, and the window's tree shows which way ran.
#include <string>
#include <thread>

#include "arranged_deal.h"
#include "board/patterns.h"
#include "game_screen.h"
#include "screens/title.h"
#include "time_limits.h"

namespace
{
constexpr auto solving_drag_hold = 60ms;
constexpr auto title_settle = 300ms;  // the last typed line is drawn with "DALEJ"

bool dalej_shown(const image &p)
{
    return looks_like(pixel_at(p, continue_frame_top_left), continue_frame_colour) &&
           looks_like(pixel_at(p, continue_frame_bottom_right), continue_frame_colour);
}

// The title once it stands still, read pixel for pixel from the window.
testing::AssertionResult still_title(session &s, image &raw)
{
    if (auto shown = wait_until(s, "the title's DALEJ", screen_limit, dalej_shown); !shown)
        return shown;
    std::this_thread::sleep_for(title_settle);
    x_window unscaled = s.window;
    unscaled.scale = 1;
    raw = grab_window(*s.display, unscaled, {0, 0, screen_width * s.scale, screen_height * s.scale});
    return testing::AssertionSuccess();
}

// Picture pixels whose s x s block in `scaled` is not all the colour of the
// same pixel in `plain`.
int blocks_unlike(const image &plain, const image &scaled, int s)
{
    int unlike = 0;
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x) {
            bool same = true;
            for (int k = 0; k < s * s && same; ++k)
                same = same_colour(pixel_at(scaled, x * s + k % s, y * s + k / s), pixel_at(plain, x, y));
            unlike += !same;
        }
    return unlike;
}

testing::AssertionResult start_at(session &s, screen_size screen, int scale, const game_setup &setup,
                                  const std::string &folder)
{
    s.screen = screen;
    s.scale = scale;
    if (auto started = start_session(s, 24, setup, folder); !started)
        return started;
    return find_game_window(s, window_limit);
}

struct screen_case
{
    const char *name;
    screen_size screen;
    int scale;  // the largest that fits with room for a frame
};

class scaled_window : public testing::TestWithParam<screen_case>
{
};

TEST_P(scaled_window, takes_the_largest_scale_shows_the_1x_title_in_blocks_and_plays)
{
    const screen_case c = GetParam();
    image plain, scaled;
    {
        session reference;
        ASSERT_TRUE(start_at(reference, {}, 1, {}, test_folder() + "/1x"));
        ASSERT_TRUE(still_title(reference, plain));
    }
    const int row = turnable_row(level_patterns[0]);
    ASSERT_GE(row, 0);
    game_setup setup;
    setup.environment = {std::string("LD_PRELOAD=") + E2E_FIXED_RAND, "KESMORA_TEST_RAND=" + row_turned_right(row)};
    session s;
    ASSERT_TRUE(start_at(s, c.screen, c.scale, setup, test_folder()));
    EXPECT_EQ(s.window.height, screen_height * c.scale);
    ASSERT_TRUE(still_title(s, scaled));
    EXPECT_EQ(blocks_unlike(plain, scaled, c.scale), 0)
        << save_shot(s, plain, "title 1x") << ", " << save_shot(s, scaled, "title scaled");

    // Every click and drag below lands in the scaled window.
    opening seen;
    ASSERT_TRUE(play_to_first_level(s, seen));
    ASSERT_EQ(cells_moved(goal_of(seen.dealt), board_of(seen.dealt), line_move::row_right, row), 1)
        << save_shot(s, seen.dealt, "dealt");
    ASSERT_TRUE(drag_line(s, line_move::row_left, row, solving_drag_hold));
    ASSERT_TRUE(wait_until(s, "the level-complete pulse", screen_limit, pulsing));
    ASSERT_TRUE(hold_key(*s.display, "Escape"));
    EXPECT_TRUE(expect_clean_exit(s, exit_limit));
}

INSTANTIATE_TEST_SUITE_P(screens, scaled_window,
                         testing::Values(screen_case{"full_hd", {1920, 1080}, 1},
                                         screen_case{"qhd", {2560, 1440}, 2},
                                         screen_case{"uhd", {3840, 2160}, 3}),
                         [](const testing::TestParamInfo<screen_case> &i) { return std::string(i.param.name); });

// The scaled window lies over the library's own: the only window the game
// makes beyond the library's two.
TEST(presenting, the_plain_way_leaves_the_pixels_of_the_scaled_window)
{
    image pictures[2];
    int inside[2] = {};
    for (int plain = 0; plain < 2; ++plain) {
        game_setup setup;
        if (plain)
            setup.environment = {"KESMORA_PLAIN_PRESENT=1"};
        session s;
        ASSERT_TRUE(start_at(s, {}, 1, setup, test_folder() + (plain ? "/plain" : "/scaled")));
        ASSERT_TRUE(still_title(s, pictures[plain]));
        inside[plain] = windows_inside(*s.display, s.window.id);
        ASSERT_TRUE(hold_key(*s.display, "Escape"));
        EXPECT_TRUE(expect_clean_exit(s, exit_limit));
    }
    EXPECT_EQ(inside[0], inside[1] + 1) << "the scaled window is missing, or the plain way made one";
    EXPECT_EQ(blocks_unlike(pictures[1], pictures[0], 1), 0);
}
}  // namespace
