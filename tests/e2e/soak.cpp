// SPDX-License-Identifier: MIT
// Random input on a dealt board: minutes of pointer moves, clicks, short and
// held drags and drags that leave the board and come back, never near the
// close or speed buttons and without Esc. Afterwards the game must still be
// running and answer a drag with exactly one move, the board must hold the
// goal's colours as often as the goal does, and every cell must be a whole
// tile: its 80 x 80 pixels exactly as the dealt board showed that colour's
// tile, which no line stopped part-way and no stray drawing can pass.
//
// Seeded: the input and, through a stand-in rand(), the deal repeat from
// run to run; only the timing between the two programs varies.
#include <algorithm>
#include <iostream>
#include <random>
#include <thread>

#include "player.h"
#include "resources/progress.h"
#include "time_limits.h"

namespace
{
constexpr unsigned soak_seed = 6007;
constexpr auto soak_time = 150s;
constexpr int soak_level = 21;  // six colours
constexpr int display_depth = 16;
constexpr auto board_rest_time = 500ms;

// More values than one shuffle draws; the game takes each modulo its cells.
constexpr int shuffle_values = 1000;
constexpr int shuffle_value_range = cell_count;

// The window below the close and speed buttons, so that no press or held
// button ever reaches them.
constexpr int soak_top = 90;
constexpr region soak_area{0, soak_top, screen_width, screen_height - soak_top};
constexpr region above_board{0, soak_top, screen_width, board_y - soak_top};

constexpr int most_steps = 4;
constexpr int step_reach = 40;
constexpr int drag_reach = 60;
constexpr int drag_threshold = 15;
constexpr auto longest_pause = 120ms;
constexpr auto shortest_hold = 150ms;
constexpr auto longest_hold = 1200ms;

enum class action
{
    wander,
    click,
    short_drag,
    held_drag,
    leave_and_return,
    count
};

constexpr const char *action_names[] = {"wanders", "clicks", "short drags", "held drags", "drags off the board"};

using random_source = std::mt19937;

int random_between(random_source &rng, int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(rng);
}

point random_point(random_source &rng, const region &r)
{
    return {random_between(rng, r.x, r.x + r.w - 1), random_between(rng, r.y, r.y + r.h - 1)};
}

point inside_soak_area(point p)
{
    return {std::clamp(p.x, soak_area.x, soak_area.x + soak_area.w - 1),
            std::clamp(p.y, soak_area.y, soak_area.y + soak_area.h - 1)};
}

point near(random_source &rng, point p, int reach)
{
    return inside_soak_area({p.x + random_between(rng, -reach, reach), p.y + random_between(rng, -reach, reach)});
}

void pause(random_source &rng, std::chrono::milliseconds longest)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(random_between(rng, 0, static_cast<int>(longest.count()))));
}

std::string seeded_shuffle(random_source &rng)
{
    std::string values;
    for (int k = 0; k < shuffle_values; ++k)
        values += std::to_string(random_between(rng, 0, shuffle_value_range - 1)) + ",";
    return values;
}

// A few steps from `from`, each followed by a short random pause.
testing::AssertionResult wander_from(session &s, random_source &rng, point from, int reach)
{
    const int steps = random_between(rng, 1, most_steps);
    for (int k = 0; k < steps; ++k) {
        if (auto moved = pointer_to(s, near(rng, from, reach)); !moved)
            return moved;
        pause(rng, longest_pause);
    }
    return testing::AssertionSuccess();
}

// One straight drag past the threshold, the button then held a while: the
// line keeps shifting.
testing::AssertionResult drag_and_hold(session &s, random_source &rng, point from)
{
    const int length = random_between(rng, drag_threshold + 1, drag_reach);
    const bool along_x = random_between(rng, 0, 1);
    const int sign = random_between(rng, 0, 1) ? 1 : -1;
    const point to = along_x ? point{from.x + sign * length, from.y} : point{from.x, from.y + sign * length};
    if (auto moved = pointer_to(s, inside_soak_area(to)); !moved)
        return moved;
    std::this_thread::sleep_for(std::chrono::milliseconds(
        random_between(rng, static_cast<int>(shortest_hold.count()), static_cast<int>(longest_hold.count()))));
    return testing::AssertionSuccess();
}

testing::AssertionResult act(session &s, random_source &rng, action a)
{
    const point from = random_point(rng, board_zone);
    if (auto moved = pointer_to(s, a == action::wander ? random_point(rng, soak_area) : from); !moved)
        return moved;
    if (a == action::wander)
        return wander_from(s, rng, from, drag_reach);
    left_button(s, true);
    pause(rng, longest_pause);
    testing::AssertionResult done = testing::AssertionSuccess();
    if (a == action::short_drag)
        done = wander_from(s, rng, from, step_reach);
    else if (a == action::held_drag)
        done = drag_and_hold(s, rng, from);
    else if (a == action::leave_and_return) {
        done = pointer_to(s, random_point(rng, above_board));
        pause(rng, longest_pause);
        if (done)
            done = wander_from(s, rng, from, step_reach);
    }
    left_button(s, false);
    pause(rng, longest_pause);
    return done;
}

// Until no pixel of the board changes for a while: no shift still running.
testing::AssertionResult wait_for_board_at_rest(session &s, image &seen)
{
    const region board{board_x, board_y, board_width, board_height};
    std::vector<rgb> last;
    auto last_change = std::chrono::steady_clock::now();
    auto at_rest = [&](const image &p) {
        std::vector<rgb> now = cut(p, board);
        if (!same_colours(now, last)) {
            last = std::move(now);
            last_change = std::chrono::steady_clock::now();
        }
        return std::chrono::steady_clock::now() - last_change >= board_rest_time;
    };
    return wait_until(s, "the board at rest after the random input", board_rest_limit, at_rest, &seen);
}

std::string describe_cells(const std::vector<int> &cells)
{
    std::string text;
    for (int k : cells)
        text += " (" + std::to_string(k % board_columns) + ", " + std::to_string(k / board_columns) + ")";
    return text;
}

TEST(random_input, leaves_the_game_running_and_every_cell_a_whole_tile)
{
    random_source rng(soak_seed);
    game_setup setup;
    setup.progress = std::to_string(soak_level * progress_scale) + "\n";
    setup.environment = {std::string("LD_PRELOAD=") + E2E_FIXED_RAND, "KESMORA_TEST_RAND=" + seeded_shuffle(rng)};
    session s;
    ASSERT_TRUE(start_session(s, display_depth, setup));
    ASSERT_TRUE(find_game_window(s, window_limit));
    opening seen;
    ASSERT_TRUE(play_to_first_level(s, seen));
    tile_looks looks;
    ASSERT_TRUE(learn_tile_looks(seen.dealt, looks)) << save_shot(s, seen.dealt, "dealt");
    const board_colours goal = goal_of(seen.dealt);

    int done[static_cast<int>(action::count)] = {};
    const auto end = std::chrono::steady_clock::now() + soak_time;
    while (std::chrono::steady_clock::now() < end) {
        const auto a = static_cast<action>(random_between(rng, 0, static_cast<int>(action::count) - 1));
        ASSERT_TRUE(act(s, rng, a));
        ++done[static_cast<int>(a)];
        ASSERT_FALSE(wait_for_exit(*s.game, 0ms).finished) << "the game ended under random input";
    }
    std::cout << "random input (seed " << soak_seed << "):";
    for (int k = 0; k < static_cast<int>(action::count); ++k)
        std::cout << " " << done[k] << " " << action_names[k];
    std::cout << std::endl;

    ASSERT_TRUE(move_to(s, idle_point));
    image after;
    ASSERT_TRUE(wait_for_board_at_rest(s, after));
    const std::string shot = save_shot(s, after, "after the random input");
    EXPECT_TRUE(same_boards(goal_of(after), goal)) << "the goal thumbnail changed; " << shot;
    EXPECT_TRUE(same_colour_counts(board_of(after), goal))
        << "the board's colours are no longer the goal's; board:" << describe(board_of(after))
        << "\ngoal:" << describe(goal) << "\n" << shot;
    const std::vector<int> broken = broken_cells(after, looks);
    EXPECT_TRUE(broken.empty()) << "cells that are not a whole tile:" << describe_cells(broken) << "; " << shot;
    std::map<int, std::vector<rgb>> count_looks;
    EXPECT_TRUE(shows_true_count(after, count_looks)) << shot;

    // Still answering: one drag, one move.
    solver::board from, to;
    number_colours(board_of(after), goal, from, to);
    const auto plan = solver::solve(from, to);
    ASSERT_TRUE(plan && !plan->empty()) << "random input solved the level?; " << shot;
    int cells = -1;
    image moved;
    ASSERT_TRUE(drag_move(s, looks, plan->front(), after, cells, moved));
    EXPECT_EQ(cells, 1) << "a drag after the random input moved its line " << cells
                        << " cells (-1: not its line alone); " << save_shot(s, moved, "drag after random input");

    ASSERT_TRUE(move_to(s, idle_point));
    ASSERT_TRUE(hold_key(*s.display, "Escape"));
    EXPECT_TRUE(expect_clean_exit(s, exit_limit));
    EXPECT_TRUE(holds_level(s.game->directory + "/data.txt", soak_level)) << "an unsolved level was saved";
}
}  // namespace
