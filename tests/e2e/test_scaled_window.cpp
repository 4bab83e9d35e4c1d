// SPDX-License-Identifier: MIT
// The picture at a whole-number scale. On each screen size the window takes
// the largest scale that fits; the title, once "DALEJ" shows, is the 1 x
// title with every pixel an s x s block; a level is solved through the
// scaled window's input. The plain way of presenting leaves the same pixels
// as the scaled window at 1 x, from the title through both curtains and a
// slide to the pulse (the Windows game's from the title to the rules page,
// and the pulse), and on X the window's tree shows which way ran.
#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "arranged_deal.h"
#include "board/patterns.h"
#include "game_screen.h"
#include "player.h"
#include "screens/level_complete.h"
#include "screens/title.h"
#include "time_limits.h"

namespace
{
constexpr auto solving_drag_hold = 60ms;
constexpr auto title_settle = 300ms;  // the last typed line is drawn with "DALEJ"
constexpr auto caption_time = 1s;     // the caption comes with the pulse's 20th pass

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
                                  const std::string &folder, int depth = 24)
{
    s.screen = screen;
    s.scale = scale;
    if (auto started = start_session(s, depth, setup, folder); !started)
        return started;
    return find_game_window(s, window_limit);
}

struct screen_case
{
    const char *name;
    screen_size screen;
    int scale;  // the largest that fits with room for a frame
    int depth = 24;
};

class scaled_window : public testing::TestWithParam<screen_case>
{
};

TEST_P(scaled_window, takes_the_largest_scale_shows_the_1x_title_in_blocks_and_plays)
{
    const screen_case c = GetParam();
    image plain, scaled;
    {
        // The library's own window, as the plain way shows it.
        game_setup library_window;
        library_window.environment = {"KESMORA_PLAIN_PRESENT=1"};
        session reference;
        ASSERT_TRUE(start_at(reference, {}, 1, library_window, test_folder() + "/1x", c.depth));
        ASSERT_TRUE(still_title(reference, plain));
    }
    const int row = turnable_row(level_patterns[0]);
    ASSERT_GE(row, 0);
    game_setup setup;
    setup.environment = {std::string("LD_PRELOAD=") + E2E_FIXED_RAND, "KESMORA_TEST_RAND=" + row_turned_right(row)};
    session s;
    ASSERT_TRUE(start_at(s, c.screen, c.scale, setup, test_folder(), c.depth));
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

// A button's press and release carry no place: at 2 x the pointer stays where
// the last move put it, so a second click without a move still lands there.
TEST(scaled_window_clicks, a_click_leaves_the_pointer_where_it_was)
{
    session s;
    ASSERT_TRUE(start_at(s, {2560, 1440}, 2, {}, test_folder()));
    image seen;
    ASSERT_TRUE(press_continue(s, seen));
    ASSERT_TRUE(wait_until(s, "the rules page's curtain", screen_limit, continue_frame_gone));
    ASSERT_TRUE(wait_until(s, "the rules page's DALEJ", screen_limit,
                           [](const image &p) { return !continue_frame_gone(p); }));
    ASSERT_TRUE(click_quickly(*s.display));
    EXPECT_TRUE(wait_until(s, "the rules page left for the level", screen_limit, continue_frame_gone));
    ASSERT_TRUE(hold_key(*s.display, "Escape"));
    EXPECT_TRUE(expect_clean_exit(s, exit_limit));
}

INSTANTIATE_TEST_SUITE_P(screens, scaled_window,
                         testing::Values(screen_case{"full_hd", {1920, 1080}, 1},
                                         screen_case{"qhd", {2560, 1440}, 2},
                                         screen_case{"uhd", {3840, 2160}, 3},
                                         screen_case{"qhd_16_bit", {2560, 1440}, 2, 16}),
                         [](const testing::TestParamInfo<screen_case> &i) { return std::string(i.param.name); });

// A moment of a game played the same way on both presenting paths: how it
// is reached from the one before, and the picture taken there.
struct moment
{
    const char *name;
    bool on_the_arranged_deal;  // the same picture on both ways only where the deal is decided
    std::function<testing::AssertionResult(session &, image &)> reach;
};

testing::AssertionResult slide(session &s, line_move m, int row, image &seen)
{
    if (auto dragged = drag_line(s, m, row, solving_drag_hold); !dragged)
        return dragged;
    return wait_for_still_board(s, seen);
}

// Two looks of the level-complete pulse, each in a different green.
struct pulse_looks
{
    image first, second;
};

// The pulse paints its areas a strip at a time, and the library's own
// window may show the first strips of a pass for a while before the rest
// are sent: a look is taken only when every pulse green in it is the
// board's or the frame's, and a second grab right after it is the same.
bool whole_pass(session &s, const image &p)
{
    const rgb board = pixel_at(p, board_pulse_point), frame = pixel_at(p, frame_pulse_point);
    const bool one_pass = std::all_of(p.pixels.begin(), p.pixels.end(), [&](rgb c) {
        return c.r != 0 || c.b != 0 || c.g == 0 || same_colour(c, board) || same_colour(c, frame);
    });
    return one_pass && same_colours(p.pixels, grab(s).pixels);
}

testing::AssertionResult two_greens(session &s, pulse_looks &looks)
{
    if (auto pulsed = wait_until(s, "the level-complete pulse", pulse_limit, pulsing); !pulsed)
        return pulsed;
    std::this_thread::sleep_for(caption_time);
    if (auto first = wait_until(s, "a whole pass of the pulse", screen_limit,
                                [&](const image &p) { return pulsing(p) && whole_pass(s, p); }, &looks.first);
        !first)
        return first;
    const rgb first_green = pixel_at(looks.first, frame_pulse_point);
    return wait_until(s, "another green", screen_limit, [&](const image &p) {
        return pulsing(p) && !same_colour(pixel_at(p, frame_pulse_point), first_green) && whole_pass(s, p);
    }, &looks.second);
}

// Which green each pixel takes in both looks: the board's (1), the
// frame's (2), or none (0). The pulse fills the board's area with green g
// and the frame's with 350 - g.
std::vector<int> pulse_pixels(const pulse_looks &l)
{
    const rgb board[2] = {pixel_at(l.first, board_pulse_point), pixel_at(l.second, board_pulse_point)};
    const rgb frame[2] = {pixel_at(l.first, frame_pulse_point), pixel_at(l.second, frame_pulse_point)};
    std::vector<int> area(l.first.pixels.size());
    for (std::size_t k = 0; k < area.size(); ++k) {
        const rgb a = l.first.pixels[k], b = l.second.pixels[k];
        area[k] = same_colour(a, board[0]) && same_colour(b, board[1])   ? 1
                  : same_colour(a, frame[0]) && same_colour(b, frame[1]) ? 2
                                                                         : 0;
    }
    return area;
}

// Pixels where two runs' pulses differ: in another pulse area, or, outside
// the pulse, of another colour. Each run catches the pulse at its own phase.
int pulse_unlike(const pulse_looks &x, const pulse_looks &y)
{
    const std::vector<int> in_x = pulse_pixels(x), in_y = pulse_pixels(y);
    int unlike = 0;
    for (std::size_t k = 0; k < in_x.size(); ++k)
        unlike += in_x[k] != in_y[k] || (in_x[k] == 0 && !same_colour(x.first.pixels[k], y.first.pixels[k]));
    return unlike;
}

// On X the scaled window lies over the library's own: the only window the
// game makes beyond the library's two; on Windows both ways show the
// library's one window. Both ways play the same level: the title, the rules
// page its curtain leaves, the dealt board its level curtain leaves, one
// slide, and the pulse after the solving slides. The Windows game's rand()
// cannot be decided from outside: it deals as it likes, the player solves
// each deal from the screen, and the solved board pulses alike.
class presenting : public testing::TestWithParam<int>
{
};

TEST_P(presenting, the_plain_way_leaves_the_pixels_of_the_scaled_window)
{
    const int depth = GetParam();
    const int row = turnable_row(level_patterns[0]);
    ASSERT_GE(row, 0);
    const bool arranged = !windows_game();
    const int windows_of_its_own = windows_game() ? 0 : 1;
    image skipped;
    auto to_the_deal = [&](session &s, image &p) {
        if (auto pressed = press_continue(s, skipped); !pressed)
            return pressed;
        if (auto counted = wait_until(s, "the remaining count after the deal", deal_limit + goal_limit, count_shown);
            !counted)
            return counted;
        return wait_for_still_board(s, p);
    };
    const moment moments[] = {
        {"title", false, [](session &s, image &p) { return still_title(s, p); }},
        {"rules page after its curtain", false,
         [&](session &s, image &p) {
             if (auto pressed = press_continue(s, skipped); !pressed)
                 return pressed;
             if (auto rolled = wait_until(s, "the curtain over the title's DALEJ", screen_limit,
                                          [](const image &q) { return !continue_shown(q); });
                 !rolled)
                 return rolled;
             if (auto shown = wait_until(s, "the rules page's DALEJ", screen_limit, continue_shown); !shown)
                 return shown;
             return still_picture(s, p);
         }},
        {"dealt board after the level curtain", true, to_the_deal},
        {"one slide", true, [&](session &s, image &p) { return slide(s, line_move::row_right, row, p); }},
    };
    auto compared = [&](const moment &m) { return arranged || !m.on_the_arranged_deal; };
    constexpr int paths = 2;  // scaled, plain
    constexpr int taken = sizeof moments / sizeof moments[0];
    image pictures[paths][taken];
    pulse_looks pulses[paths];
    int inside[paths] = {};
    for (int plain = 0; plain < paths; ++plain) {
        game_setup setup;
        if (arranged)
            setup.environment = {std::string("LD_PRELOAD=") + E2E_FIXED_RAND,
                                 "KESMORA_TEST_RAND=" + row_turned_right(row)};
        if (plain)
            setup.environment.push_back("KESMORA_PLAIN_PRESENT=1");
        session s;
        ASSERT_TRUE(start_at(s, {}, 1, setup, test_folder() + (plain ? "/plain" : "/scaled"), depth));
        inside[plain] = windows_inside(*s.display, s.window.id);
        for (int m = 0; m < taken; ++m) {
            if (compared(moments[m]))
                ASSERT_TRUE(moments[m].reach(s, pictures[plain][m])) << moments[m].name;
        }
        if (arranged) {
            // The row now stands two cells right of the goal: two slides left solve it.
            image back;
            ASSERT_TRUE(slide(s, line_move::row_left, row, back));
            ASSERT_TRUE(drag_line(s, line_move::row_left, row, solving_drag_hold));
        } else {
            image dealt;
            ASSERT_TRUE(to_the_deal(s, dealt));
            level_log log;
            ASSERT_TRUE(solve_level(s, dealt, log)) << describe(log);
        }
        ASSERT_TRUE(two_greens(s, pulses[plain]));
        ASSERT_TRUE(hold_key(*s.display, "Escape"));
        EXPECT_TRUE(expect_clean_exit(s, exit_limit));
    }
    EXPECT_EQ(inside[0], inside[1] + windows_of_its_own) << "the scaled window is missing, or the plain way made one";
    auto shot = [](const image &p, const std::string &name) { return save_png(p, test_folder() + "/" + name + ".png"); };
    for (int m = 0; m < taken; ++m) {
        if (compared(moments[m]))
            EXPECT_EQ(blocks_unlike(pictures[1][m], pictures[0][m], 1), 0)
                << shot(pictures[0][m], std::string(moments[m].name) + " scaled") << ", "
                << shot(pictures[1][m], std::string(moments[m].name) + " plain");
    }
    const std::vector<int> pulse = pulse_pixels(pulses[0]);
    // The grid's lines and the frame, about 40,000 pixels.
    EXPECT_GT(std::count_if(pulse.begin(), pulse.end(), [](int area) { return area != 0; }), 30000) << shot(pulses[0].first, "pulse scaled");
    EXPECT_EQ(pulse_unlike(pulses[0], pulses[1]), 0)
        << shot(pulses[0].first, "pulse scaled") << ", " << shot(pulses[0].second, "pulse scaled, second look") << ", "
        << shot(pulses[1].first, "pulse plain") << ", " << shot(pulses[1].second, "pulse plain, second look");
}

// On a 16-bit display the library draws straight into its X image; on a
// 24-bit one it converts each change first.
INSTANTIATE_TEST_SUITE_P(display_depth, presenting, testing::Values(24, 16),
                         [](const testing::TestParamInfo<int> &i) { return std::to_string(i.param) + "_bit"; });
}  // namespace
