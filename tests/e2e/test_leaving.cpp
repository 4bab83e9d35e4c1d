// SPDX-License-Identifier: MIT
// Leaving the game from every screen. The window's close request and Esc end
// it at once (Esc in the finale's crossing after the closing bars), through
// the release sequence (status 0), with the progress file as it was last
// saved; the X server going away ends it with status 1 and one line on
// stderr, never by a signal.
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <thread>
#include <vector>

#include "arranged_deal.h"
#include "game_screen.h"
#include "player.h"
#include "resources/levels.h"
#include "progress_file.h"
#include "screens/title.h"
#include "time_limits.h"

namespace
{
// Esc is held like a quick key press, shorter than any screen's pause.
constexpr auto escape_hold = 100ms;
// Into the held drag's shifts, into the finale's curtain, into its crossing.
constexpr auto shifting_time = 300ms;
constexpr auto into_finale_curtain = 1s;
constexpr auto into_crossing = 6s;
constexpr int drag_distance = cell_size / 4;  // past the drag threshold
// The pointer's way while the game leaves, a point every few milliseconds.
constexpr auto pointer_step = 5ms;
constexpr int path_left = screen_width / 4, path_right = screen_width - path_left;
constexpr int path_top = screen_height / 4, path_bottom = screen_height - path_top;
constexpr point pointer_path[] = {{path_left, path_top}, {path_right, path_top}, {path_right, path_bottom},
                                  {path_left, path_bottom}};
constexpr int saved_level = 3;
constexpr int last_level_saved = level_count;

constexpr region title_text_area{title_lines_at.x, title_line_y(1), screen_width - title_lines_at.x,
                                 title_line_step};

enum class screen
{
    title,
    rules_curtain,
    rules,
    level_curtain,
    deal,
    board,
    shift,
    level_complete,
    finale_curtain,
    finale_crossing
};

enum class way
{
    close_request,
    escape,
    display_lost
};

struct leave_case
{
    screen where;
    way how;
};

const char *name_of(screen w)
{
    switch (w) {
    case screen::title: return "title";
    case screen::rules_curtain: return "rules_curtain";
    case screen::rules: return "rules";
    case screen::level_curtain: return "level_curtain";
    case screen::deal: return "deal";
    case screen::board: return "board";
    case screen::shift: return "shift";
    case screen::level_complete: return "level_complete";
    case screen::finale_curtain: return "finale_curtain";
    case screen::finale_crossing: return "finale_crossing";
    }
    return "?";
}

const char *name_of(way h)
{
    switch (h) {
    case way::close_request: return "close_request";
    case way::escape: return "escape";
    case way::display_lost: return "display_lost";
    }
    return "?";
}

std::string name_of(const leave_case &c)
{
    return std::string(name_of(c.how)) + "_on_" + name_of(c.where);
}

void PrintTo(const leave_case &c, std::ostream *out)
{
    *out << name_of(c);
}

// Every screen with every way out. Esc in the finale's crossing ends the
// crossing, and the game then ends after the closing bars, the way it ends
// when the crossing runs its course.
std::vector<leave_case> leave_cases()
{
    std::vector<leave_case> cases;
    for (screen w : {screen::title, screen::rules_curtain, screen::rules, screen::level_curtain, screen::deal,
                     screen::board, screen::shift, screen::level_complete, screen::finale_curtain,
                     screen::finale_crossing})
        for (way h : {way::close_request, way::escape, way::display_lost})
            cases.push_back({w, h});
    return cases;
}

bool reaches_finale(screen w)
{
    return w == screen::finale_curtain || w == screen::finale_crossing;
}

// The level-complete and finale screens come from a level dealt solved (the
// preloaded rand() returns 0 throughout: every shuffle swap does nothing),
// or on Windows solved by the player.
bool dealt_solved(screen w)
{
    return w == screen::level_complete || reaches_finale(w);
}

game_setup setup_for(screen w)
{
    game_setup setup = dealt_solved(w) ? arranged_deal("") : game_setup{};
    setup.progress = progress_text(reaches_finale(w) ? last_level_saved : saved_level);
    return setup;
}

// The level last saved: the one the test wrote, or after the last level the
// one the game saved before the finale.
int level_saved(screen w)
{
    return reaches_finale(w) ? last_level_saved + 1 : saved_level;
}

testing::AssertionResult hold_drag_on_board(session &s)
{
    const point start{cell_x(board_columns / 2) + cell_size / 2, cell_y(board_rows / 2) + cell_size / 2};
    if (auto moved = move_to(s, start); !moved)
        return moved;
    if (!press_left_button(*s.display))
        return testing::AssertionFailure() << "xdotool could not press";
    for (int d = drag_distance / 2; d <= drag_distance; d += drag_distance / 2)
        if (auto moved = move_to(s, {start.x + d, start.y}); !moved)
            return moved;
    std::this_thread::sleep_for(shifting_time);
    return testing::AssertionSuccess();
}

// Plays the game up to the screen, where it then waits or runs.
testing::AssertionResult reach(session &s, screen w)
{
    if (w == screen::board || w == screen::shift) {
        opening seen;
        if (auto dealt = play_to_first_level(s, seen); !dealt || w == screen::board)
            return dealt;
        return hold_drag_on_board(s);
    }
    image seen;
    if (w == screen::title) {
        auto typing = [](const image &p) { return count_pixels(p, title_text_area, title_line_colour) > 0; };
        return wait_until(s, "the title being typed", first_line_limit, typing);
    }
    if (auto pressed = press_continue(s, seen); !pressed || w == screen::rules_curtain)
        return pressed;
    if (auto rolled = wait_until(s, "the curtain over the title's DALEJ", screen_limit,
                                 continue_frame_gone);
        !rolled)
        return rolled;
    if (w == screen::rules)
        return wait_until(s, "the rules page's DALEJ", screen_limit,
                          [](const image &p) { return !continue_frame_gone(p); });
    if (auto pressed = press_continue(s, seen); !pressed || w == screen::level_curtain)
        return pressed;
    if (w == screen::deal)
        return wait_until(s, "the goal board before the deal", goal_limit, goal_before_deal);
    if (auto solved = play_to_level_complete(s); !solved || w == screen::level_complete)
        return solved;
    if (auto clicked = click_at(s, idle_point); !clicked)
        return clicked;
    std::this_thread::sleep_for(w == screen::finale_curtain ? into_finale_curtain : into_crossing);
    return testing::AssertionSuccess();
}

// Waits for the game to end, the pointer going to and fro over the picture
// meanwhile when the display is still there: a player's hand on the mouse
// keeps the library's input thread busy while the game shuts down.
game_exit wait_while_moving_pointer(session &s, bool move, std::chrono::steady_clock::time_point deadline)
{
    for (int step = 0;; ++step) {
        const auto now = std::chrono::steady_clock::now();
        const auto left = std::max(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now), 0ms);
        const game_exit e = wait_for_exit(*s.game, move ? std::min(left, pointer_step) : left);
        if (e.finished || now >= deadline)
            return e;
        if (move)
            move_pointer(*s.display, s.window, pointer_path[step % std::size(pointer_path)]);
    }
}

class leaving : public testing::TestWithParam<leave_case>
{
};

TEST_P(leaving, ends_the_game_at_once_and_in_order)
{
    const leave_case &c = GetParam();
    session s;
    ASSERT_TRUE(start_session(s, 16, setup_for(c.where)));
    ASSERT_TRUE(find_game_window(s, window_limit));
    ASSERT_TRUE(reach(s, c.where));
    const size_t stderr_before = read_text(s.game->stderr_path).size();

    const auto asked = std::chrono::steady_clock::now();
    switch (c.how) {
    case way::close_request:
        request_close(*s.display, s.window);
        break;
    case way::escape:
        ASSERT_TRUE(press_key(*s.display, "Escape"));
        std::this_thread::sleep_for(escape_hold);
        release_key(*s.display, "Escape");
        break;
    case way::display_lost:
        stop_server(*s.display);
        break;
    }
    const game_exit e = wait_while_moving_pointer(s, c.how != way::display_lost, asked + leave_limit);
    ASSERT_TRUE(e.finished) << "still running " << std::chrono::duration<double>(leave_limit).count()
                            << " s after the request";
    EXPECT_FALSE(e.signalled) << describe(e);

    const std::string errors = read_text(s.game->stderr_path).substr(stderr_before);
    if (c.how == way::display_lost) {
        EXPECT_EQ(e.code, 1) << describe(e);
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << "stderr after the loss:\n" << errors;
        EXPECT_TRUE(!errors.empty() && errors.back() == '\n') << "stderr after the loss:\n" << errors;
    } else {
        EXPECT_EQ(e.code, 0) << describe(e);
    }
    EXPECT_TRUE(holds_level(s.game->directory + "/data.txt", level_saved(c.where)));
}

INSTANTIATE_TEST_SUITE_P(every_screen, leaving, testing::ValuesIn(leave_cases()),
                         [](const testing::TestParamInfo<leave_case> &p) { return name_of(p.param); });
}  // namespace
