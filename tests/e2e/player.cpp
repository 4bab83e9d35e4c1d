// SPDX-License-Identifier: MIT
#include "player.h"

#include <sstream>
#include <vector>
#include <thread>

#include "screens/level_complete.h"
#include "time_limits.h"

namespace
{
using clock_type = std::chrono::steady_clock;

// Long enough for the game's input thread to see the press where it began
// before the pointer moves on: a press seen only together with the move
// starts no drag.
constexpr auto press_settle = 60ms;
// Past the 15-pixel threshold along the line, straight along it.
constexpr int drag_distance = 24;
constexpr auto line_poll = 2ms;
// Longer than the pause between two shifts of a held drag: a line that
// stands this long is not about to move again.
constexpr auto line_still_time = 50ms;
// A drag whose line did not start in time may still be under way in a game
// that was kept waiting: it must stand much longer before it counts as missed.
constexpr auto unstarted_still_time = 1s;
// The two pixels the level-complete pulse turns green.
constexpr region pulse_area{frame_pulse_point.x, frame_pulse_point.y, 2, 1};
// Slips (a drag that moved nothing or moved twice) tolerated in one level:
// a busy machine makes the odd one, a game whose drags fail soon runs out.
constexpr int max_slips = 10;

constexpr auto save_poll = 30ms;

region line_area(move m)
{
    if (is_row(m.dir))
        return {board_x, cell_y(m.line), board_width, cell_size};
    return {cell_x(m.line), board_y, cell_size, board_height};
}

// The middle cell of the line, so that the drag stays on the line.
point drag_start(move m)
{
    return is_row(m.dir) ? board_sample(board_columns / 2, m.line) : board_sample(m.line, board_rows / 2);
}

point drag_end(move m)
{
    const point p = drag_start(m);
    switch (m.dir) {
    case line_move::row_left:
        return {p.x - drag_distance, p.y};
    case line_move::row_right:
        return {p.x + drag_distance, p.y};
    case line_move::column_up:
        return {p.x, p.y - drag_distance};
    case line_move::column_down:
        return {p.x, p.y + drag_distance};
    }
    return p;
}

std::string describe(move m)
{
    return std::string(name_of(m.dir)) + " on line " + std::to_string(m.line);
}

image grab_area(const session &s, const region &area)
{
    return grab_window(*s.display, s.window, area);
}

// --- waiting on the line of a drag ------------------------------------------------

bool line_changed(const session &s, const region &line, const image &before)
{
    return !same_colours(grab_area(s, line).pixels, before.pixels);
}

bool wait_for_line_to_start(const session &s, const region &line, const image &before)
{
    const auto deadline = clock_type::now() + drag_start_limit;
    while (clock_type::now() < deadline) {
        if (line_changed(s, line, before))
            return true;
        std::this_thread::sleep_for(line_poll);
    }
    return false;
}

// Until the line has stood for `still_time` in whole tiles, or the level is
// over and its complete screen, pulsing all along, covers the board.
testing::AssertionResult wait_for_line_to_settle(session &s, const tile_looks &looks, move m,
                                                 std::chrono::milliseconds still_time, image &after)
{
    const region line = line_area(m);
    const auto deadline = clock_type::now() + line_settle_limit;
    image last = grab_area(s, line);
    auto last_change = clock_type::now();
    for (;;) {
        std::this_thread::sleep_for(line_poll);
        const image now = grab_area(s, line);
        if (!same_colours(now.pixels, last.pixels)) {
            last = now;
            last_change = clock_type::now();
        } else if (clock_type::now() - last_change >= still_time && line_whole(now, looks, m)) {
            after = grab(s);
            return testing::AssertionSuccess();
        }
        if (pulsing(grab_area(s, pulse_area))) {
            after = grab(s);
            return testing::AssertionSuccess();
        }
        if (clock_type::now() >= deadline) {
            after = grab(s);
            return testing::AssertionFailure()
                   << "after a drag " << describe(m) << " the line did not come to rest in whole tiles within "
                   << std::chrono::duration<double>(line_settle_limit).count()
                   << " s; screenshot: " << save_shot(s, after, "line not settling");
        }
    }
}

// The game ends the level the moment the board matches, and a plan may
// pass through the goal before its last move (a cycle of equal colours).
void trim_at_goal(std::vector<move> &plan, solver::board from, const solver::board &goal)
{
    size_t needed = 0;
    while (needed < plan.size() && from != goal)
        from = apply_move(from, plan[needed++]);
    plan.resize(needed);
}

testing::AssertionResult fail_with(session &s, const image &picture, const std::string &name)
{
    return testing::AssertionFailure() << "screenshot: " << save_shot(s, picture, name) << "; ";
}

// The level's banner over its goal board: the moment between the curtain
// and the deal.
bool goal_shown(const image &p, int level)
{
    return shows_level_banner(p, level) && goal_before_deal(p);
}

testing::AssertionResult shows_digit(const image &picture, int speed)
{
    const look digit = speed_digit_look(speed);
    if (auto shown = shows_look(picture, digit, "the speed digit " + std::to_string(speed)); !shown)
        return shown;
    const int lit = count_pixels(picture, speed_look_area, speed_digit_normal);
    if (lit != static_cast<int>(digit.size()))
        return testing::AssertionFailure() << "the speed button shows " << lit << " pixels in the digit's colour, "
                                           << "the digit " << speed << " has " << digit.size();
    return testing::AssertionSuccess();
}
}  // namespace

std::string describe(const level_log &log)
{
    std::ostringstream text;
    text << "level " << log.level << ": " << log.planned << " moves planned, " << log.drags << " drags, "
         << log.missed << " missed, " << log.repeated << " repeated, " << log.seconds << " s";
    return text.str();
}

testing::AssertionResult drag_move(session &s, const tile_looks &looks, move m, const image &before, int &cells,
                                   image &after)
{
    const region line = line_area(m);
    const image line_before = grab_area(s, line);
    if (auto there = pointer_to(s, drag_start(m)); !there)
        return there;
    left_button(s, true);
    std::this_thread::sleep_for(press_settle);
    auto moved = pointer_to(s, drag_end(m));
    // Let go as soon as the line moves: a held button would shift it again
    // after this shift ends.
    const bool started = moved && wait_for_line_to_start(s, line, line_before);
    left_button(s, false);
    if (!moved)
        return moved;
    const auto still_time = started ? line_still_time : unstarted_still_time;
    if (auto settled = wait_for_line_to_settle(s, looks, m, still_time, after); !settled)
        return settled;
    cells = cells_moved(board_of(before), board_of(after), m.dir, m.line);
    return testing::AssertionSuccess();
}

testing::AssertionResult wait_for_deal(session &s, int level, image &dealt)
{
    const std::string name = "level " + std::to_string(level);
    if (auto goal = wait_until(s, name + "'s goal board before the deal", goal_limit,
                               [&](const image &p) { return goal_shown(p, level); });
        !goal)
        return goal;
    if (auto counted = wait_until(s, name + "'s remaining count after the deal", deal_limit, count_shown); !counted)
        return counted;
    if (auto still = wait_for_still_board(s, dealt); !still)
        return still;
    if (auto banner = shows_level_banner(dealt, level); !banner)
        return banner << "; screenshot: " << save_shot(s, dealt, name + " dealt");
    return testing::AssertionSuccess();
}

namespace
{
testing::AssertionResult plan_from(session &s, const image &picture, solver::board &from, solver::board &to,
                                   std::vector<move> &plan)
{
    const board_colours board = board_of(picture), goal = goal_of(picture);
    if (!same_colour_counts(board, goal))
        return fail_with(s, picture, "colours differ") << "the board's colours are not the goal's; board:"
                                                       << describe(board) << "\ngoal:" << describe(goal);
    number_colours(board, goal, from, to);
    auto solved = solver::solve(from, to);
    if (!solved)
        return fail_with(s, picture, "no solution") << "the solver found no moves for board:" << describe(board);
    plan = std::move(*solved);
    trim_at_goal(plan, from, to);
    return testing::AssertionSuccess();
}

// Plays the dealt level move by move until `kept` of the solver's moves are
// left, and hands those back in `rest` with the picture then in `now`.
testing::AssertionResult play_level(session &s, const image &dealt, size_t kept, level_log &log,
                                    std::vector<move> &rest, image &now)
{
    const auto started = clock_type::now();
    tile_looks looks;
    if (auto learnt = learn_tile_looks(dealt, looks); !learnt)
        return learnt << "; screenshot: " << save_shot(s, dealt, "dealt tiles");
    now = dealt;
    int slips = 0;
    for (bool planned = false;;) {
        solver::board from, to;
        std::vector<move> plan;
        if (auto found = plan_from(s, now, from, to, plan); !found)
            return found;
        if (!planned)
            log.planned = static_cast<int>(plan.size());
        planned = true;
        if (plan.size() < kept)
            return fail_with(s, now, "too near the goal")
                   << "the board is " << plan.size() << " moves from its goal, not " << kept << " or more:"
                   << describe(board_of(now));

        bool slipped = false;
        rest.assign(plan.end() - static_cast<std::ptrdiff_t>(kept), plan.end());
        for (size_t k = 0; k + kept < plan.size(); ++k) {
            const move &m = plan[k];
            int cells = -1;
            image after;
            if (auto dragged = drag_move(s, looks, m, now, cells, after); !dragged)
                return dragged;
            ++log.drags;
            const solver::board expected = apply_move(from, m);
            if (pulsing(after)) {
                // The level ended before the board could be read again.
                if (expected == to) {
                    now = after;
                    break;
                }
                return fail_with(s, after, "complete too early")
                       << "the level-complete screen came after " << describe(m) << ", a move that leaves the board"
                       << describe(board_of(now)) << "\nshort of its goal";
            }
            // Read back as colours: a move that leaves its line looking the
            // same cannot be told from a missed one, and needs not be.
            if (same_boards(board_of(after), apply_move(board_of(now), m))) {
                now = after;
                from = expected;
                continue;
            }
            if (cells < 0)
                return fail_with(s, after, "not the move")
                       << "a drag " << describe(m) << " changed the board otherwise; before:"
                       << describe(board_of(now)) << "\nafter:" << describe(board_of(after));
            ++(cells == 0 ? log.missed : log.repeated);
            if (++slips > max_slips)
                return fail_with(s, after, "slips")
                       << "the drags of this level kept missing or repeating: " << describe(log);
            now = after;
            slipped = true;
            break;
        }
        if (!slipped)
            break;
    }
    log.seconds = std::chrono::duration<double>(clock_type::now() - started).count();
    return testing::AssertionSuccess();
}
}  // namespace

testing::AssertionResult plan_moves(session &s, const image &picture, std::vector<move> &plan)
{
    solver::board from, to;
    return plan_from(s, picture, from, to, plan);
}

testing::AssertionResult solve_level(session &s, const image &dealt, level_log &log)
{
    std::vector<move> rest;
    image now;
    if (auto played = play_level(s, dealt, 0, log, rest, now); !played)
        return played;
    if (count_shown(now))
        return fail_with(s, now, "count after solving") << "the remaining count is still shown after the last move";
    if (!pulsing(now) && cells_wrong(now) != 0)
        return fail_with(s, now, "not solved") << cells_wrong(now) << " cells still differ from the goal";
    return testing::AssertionSuccess();
}

testing::AssertionResult play_to_last_move(session &s, const image &dealt, move &last, image &now)
{
    level_log log;
    std::vector<move> rest;
    if (auto played = play_level(s, dealt, 1, log, rest, now); !played)
        return played << "\n" << describe(log);
    last = rest.front();
    return testing::AssertionSuccess();
}

testing::AssertionResult play_to_level_complete(session &s)
{
    image seen;
    auto dealt_or_solved = [](const image &p) { return pulsing(p) || count_shown(p); };
    if (auto shown = wait_until(s, "the level dealt, or its complete screen", goal_limit + deal_limit, dealt_or_solved,
                                &seen);
        !shown || pulsing(seen))
        return shown;
    if (auto still = wait_for_still_board(s, seen); !still)
        return still;
    level_log log;
    if (auto solved = solve_level(s, seen, log); !solved)
        return solved << "\n" << describe(log);
    return wait_until(s, "the level-complete pulse", pulse_limit, pulsing);
}

testing::AssertionResult finish_level(session &s, int level)
{
    const std::string name = "level " + std::to_string(level);
    image complete;
    if (auto shown = wait_until(s, name + "'s complete screen (its green pulse)", pulse_limit, pulsing, &complete);
        !shown)
        return shown;
    if (count_shown(complete))
        return fail_with(s, complete, name + " complete") << "the remaining count shows on the complete screen";
    if (auto clicked = click_at(s, idle_point); !clicked)
        return clicked;
    const std::string progress = s.game->directory + "/data.txt";
    const auto deadline = clock_type::now() + save_limit;
    testing::AssertionResult saved = holds_level(progress, level + 1);
    while (!saved && clock_type::now() < deadline) {
        std::this_thread::sleep_for(save_poll);
        saved = holds_level(progress, level + 1);
    }
    return saved;
}

testing::AssertionResult check_speed_cycle(session &s)
{
    image first, seen;
    if (auto unlit = wait_for_unlit_speed(s, first); !unlit)
        return unlit;
    if (auto one = shows_digit(first, 1); !one)
        return one << "; screenshot: " << save_shot(s, first, "speed before the clicks");
    for (int click = 1; click <= speed_settings; ++click) {
        if (auto clicked = click_at(s, speed_button_middle); !clicked)
            return clicked;
        if (auto unlit = wait_for_unlit_speed(s, seen); !unlit)
            return unlit;
        const int speed = click % speed_settings + 1;
        if (auto shown = shows_digit(seen, speed); !shown)
            return shown << " after " << click << " clicks; screenshot: "
                         << save_shot(s, seen, "speed after " + std::to_string(click) + " clicks");
    }
    if (!same_colours(cut(seen, speed_look_area), cut(first, speed_look_area)))
        return fail_with(s, seen, "speed back to 1") << "the speed button after five clicks looks otherwise than before";
    return testing::AssertionSuccess();
}
