// SPDX-License-Identifier: MIT
// The game played from the keyboard on the real window: Enter and Space go
// on, the arrows move a cursor that shows on every tile, Shift+arrows slide
// its line (held, they repeat and stop on release), slides by drag and by
// key taken back and made again, S the speed; and a drag let go while the
// window was unmapped ends.
#include <algorithm>
#include <cmath>
#include <thread>

#include "arranged_deal.h"
#include "board/patterns.h"
#include "game_screen.h"
#include "player.h"
#include "progress_file.h"
#include "time_limits.h"

namespace
{
// The pointer rests here, over the window (keys reach the window while the
// pointer is on it) and on no button.
constexpr point key_rest_point{5, 5};
constexpr int start_column = cursor_start_column, start_row = cursor_start_row;
// At "5" a slide takes about 0.7 s: a hold of 1.5 s makes two to four.
constexpr auto held_slide_hold = 1500ms;
constexpr auto after_release_watch = 1500ms;
constexpr double least_contrast = 3.0;
constexpr int all_colours_level = 21;  // the first level with all six tile colours

// A point on the cursor's dark ring and on its gold ring, at the middle of
// a cell's left side, and one on the tile just inside them.
point dark_ring_at(int i, int j) { return {cell_x(i) + cursor_inset, cell_y(j) + cell_size / 2}; }
point light_ring_at(int i, int j) { return {cell_x(i) + cursor_inset + cursor_dark_width, cell_y(j) + cell_size / 2}; }
point face_inside_at(int i, int j)
{
    return {cell_x(i) + cursor_inset + cursor_dark_width + cursor_light_width + 3, cell_y(j) + cell_size / 2};
}

bool cursor_on(const image &p, int i, int j)
{
    return looks_like(pixel_at(p, dark_ring_at(i, j)), cursor_dark_colour) &&
           looks_like(pixel_at(p, light_ring_at(i, j)), cursor_light_colour);
}

bool cursor_anywhere(const image &p)
{
    for (int j = 0; j < board_rows; ++j)
        for (int i = 0; i < board_columns; ++i)
            if (cursor_on(p, i, j))
                return true;
    return false;
}

double luminance(rgb c)
{
    auto channel = [](int v) {
        const double x = v / 255.0;
        return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double contrast(rgb a, rgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

testing::AssertionResult tap(session &s, const std::string &key)
{
    if (!tap_key(*s.display, key))
        return testing::AssertionFailure() << "xdotool could not press " << key;
    return testing::AssertionSuccess();
}

// The title and the rules page passed with Enter and Space, to the dealt board.
testing::AssertionResult keys_to_first_level(session &s, image &dealt)
{
    if (auto there = move_to(s, key_rest_point); !there)
        return there;
    if (auto shown = wait_until(s, "the title's DALEJ", title_limit, continue_shown); !shown)
        return shown;
    if (auto pressed = tap(s, "Return"); !pressed)
        return pressed;
    auto gone = [](const image &p) { return !continue_shown(p); };
    if (auto rolled = wait_until(s, "Enter to take the title away", screen_limit, gone); !rolled)
        return rolled;
    image rules;
    if (auto shown = wait_until(s, "the rules page's DALEJ", title_limit, continue_shown, &rules); !shown)
        return shown;
    save_shot(s, rules, "rules page");
    if (auto pressed = tap(s, "space"); !pressed)
        return pressed;
    if (auto goal = wait_until(s, "Space to lead on to the goal board", deal_limit, goal_before_deal); !goal)
        return goal;
    if (auto counted = wait_until(s, "the remaining count after the deal", deal_limit, count_shown); !counted)
        return counted;
    return wait_for_still_board(s, dealt);
}

// Moves the cursor from row `from` to row `to` (the cursor already shown).
testing::AssertionResult cursor_to_row(session &s, int from, int to)
{
    for (; from != to; from += from < to ? 1 : -1)
        if (auto pressed = tap(s, from < to ? "Down" : "Up"); !pressed)
            return pressed;
    return testing::AssertionSuccess();
}

// One slide of the mixed history: keys to press, or a drag.
struct history_step
{
    std::vector<std::string> keys;  // empty: a drag
    line_move drag;
};

// A drag is let go as soon as its line moves (as the automatic player
// does), so that it makes one slide, and checked to have made one.
testing::AssertionResult make_step(session &s, const tile_looks &looks, const history_step &step, const image &before)
{
    if (step.keys.empty()) {
        const int line = std::max(0, distinct_line(board_of(before), step.drag));
        int cells = -1;
        image after;
        if (auto dragged = drag_move(s, looks, {step.drag, line}, before, cells, after); !dragged)
            return dragged;
        if (cells != 1)
            return testing::AssertionFailure() << "a drag " << name_of(step.drag) << " moved its line " << cells
                                               << " cells; " << save_shot(s, after, "drag");
        return testing::AssertionSuccess();
    }
    for (const std::string &k : step.keys)
        if (auto pressed = tap(s, k); !pressed)
            return pressed;
    return testing::AssertionSuccess();
}

// Where the cursor stands and what its keys do to the board: the first
// arrow shows it where it stands, later ones move it (wrapping), Shift+arrow
// shows it and slides its line; a drag hides it.
struct key_cursor_model
{
    int column = start_column, row = start_row;
    bool shown = false;

    board_colours after(const history_step &step, board_colours board)
    {
        if (step.keys.empty()) {
            shown = false;
            return board;
        }
        for (const std::string &key : step.keys) {
            const bool slide = key.rfind("shift+", 0) == 0;
            const std::string arrow = slide ? key.substr(6) : key;
            const int dx = arrow == "Left" ? -1 : arrow == "Right" ? 1 : 0;
            const int dy = arrow == "Up" ? -1 : arrow == "Down" ? 1 : 0;
            if (slide) {
                const line_move m = dx < 0   ? line_move::row_left
                                    : dx > 0 ? line_move::row_right
                                    : dy < 0 ? line_move::column_up
                                             : line_move::column_down;
                board = shifted(board, shift_of(m, dx != 0 ? row : column));
            } else if (shown) {
                column = (column + dx + board_columns) % board_columns;
                row = (row + dy + board_rows) % board_rows;
            }
            shown = true;
        }
        return board;
    }
};

testing::AssertionResult board_after(session &s, const std::string &key, const board_colours &expected,
                                     const std::string &what)
{
    if (auto pressed = tap(s, key); !pressed)
        return pressed;
    // A busy machine may start the slide late: the board is awaited, then
    // must stay.
    image seen;
    wait_until(s, what, screen_limit, [&](const image &p) { return same_boards(board_of(p), expected); });
    if (auto still = wait_for_still_board(s, seen); !still)
        return still;
    if (!same_boards(board_of(seen), expected))
        return testing::AssertionFailure() << what << " (" << key << ") left the board" << describe(board_of(seen))
                                           << "\ninstead of" << describe(expected) << "\nscreenshot: "
                                           << save_shot(s, seen, what);
    return testing::AssertionSuccess();
}

// The arrows that take the cursor from `from` to `to` of `count` places,
// round the edge when that is shorter (the cursor wraps).
std::vector<std::string> arrows_along(int from, int to, int count, const std::string &back, const std::string &on)
{
    const int ahead = (to - from + count) % count, behind = (count - ahead) % count;
    return ahead <= behind ? std::vector<std::string>(ahead, on) : std::vector<std::string>(behind, back);
}

std::string slide_key(line_move m)
{
    switch (m) {
    case line_move::row_left: return "shift+Left";
    case line_move::row_right: return "shift+Right";
    case line_move::column_up: return "shift+Up";
    case line_move::column_down: return "shift+Down";
    }
    return "";
}

// The solver's moves made by keys alone, the cursor shown: the arrows to
// each move's line, where the cursor is awaited, and Shift+arrow, whose
// slide is awaited on the board; the last one ends the level.
testing::AssertionResult solve_by_keys(session &s, key_cursor_model &cursor, const image &dealt)
{
    std::vector<move> plan;
    if (auto planned = plan_moves(s, dealt, plan); !planned)
        return planned;
    board_colours board = board_of(dealt);
    for (size_t k = 0; k < plan.size(); ++k) {
        const move m = plan[k];
        const std::string what = "slide " + std::to_string(k + 1) + " of " + std::to_string(plan.size());
        const std::vector<std::string> to_line =
            is_row(m.dir) ? arrows_along(cursor.row, m.line, board_rows, "Up", "Down")
                          : arrows_along(cursor.column, m.line, board_columns, "Left", "Right");
        for (const std::string &arrow : to_line) {
            cursor.after({{arrow}, {}}, board);
            if (auto pressed = tap(s, arrow); !pressed)
                return pressed;
        }
        if (auto there = wait_until(s, "the cursor on the line of " + what, screen_limit,
                                    [&](const image &p) { return cursor_on(p, cursor.column, cursor.row); });
            !there)
            return there;
        const std::string key = slide_key(m.dir);
        board = cursor.after({{key}, {}}, board);
        if (k + 1 == plan.size())
            return tap(s, key);
        if (auto slid = board_after(s, key, board, what); !slid)
            return slid;
    }
    return testing::AssertionSuccess();
}

// Linux deals the level as its goal with a row turned; Windows deals as it
// will, and the keys play the solver's moves there.
TEST(keyboard_play, keys_alone_take_a_level_from_the_title_to_the_saved_progress)
{
    const int row = turnable_row(level_patterns[0]);
    ASSERT_GE(row, 0);
    session s;
    ASSERT_TRUE(start_session(s, 16, arranged_deal(row_turned_right(row))));
    ASSERT_TRUE(find_game_window(s, window_limit));
    image dealt;
    ASSERT_TRUE(keys_to_first_level(s, dealt));
    EXPECT_FALSE(cursor_anywhere(dealt)) << "the cursor shows before any arrow key";

    // The first arrow shows the cursor where it stands; the next ones move it.
    ASSERT_TRUE(tap(s, "Up"));
    ASSERT_TRUE(wait_until(s, "the cursor on its first cell", screen_limit,
                           [](const image &p) { return cursor_on(p, start_column, start_row); }));
    key_cursor_model cursor;
    cursor.shown = true;
    ASSERT_TRUE(solve_by_keys(s, cursor, dealt));
    image complete;
    ASSERT_TRUE(wait_until(s, "the level-complete pulse after the last Shift+arrow", pulse_limit, pulsing, &complete));
    EXPECT_FALSE(cursor_anywhere(complete)) << save_shot(s, complete, "complete with a cursor");
    ASSERT_TRUE(tap(s, "Return"));
    const auto deadline = std::chrono::steady_clock::now() + save_limit;
    testing::AssertionResult saved = holds_level(s.game->directory + "/data.txt", 2);
    while (!saved && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(100ms);
        saved = holds_level(s.game->directory + "/data.txt", 2);
    }
    EXPECT_TRUE(saved) << "Enter on the level-complete screen";
    ASSERT_TRUE(hold_key(*s.display, "Escape"));
    EXPECT_TRUE(expect_clean_exit(s, exit_limit));
}

TEST(keyboard_play, ten_mixed_slides_undone_bring_back_the_deal_and_redone_the_last_board)
{
    session s;
    opening seen;
    ASSERT_TRUE(start_on_first_level(s, 24, seen));
    ASSERT_TRUE(move_to(s, idle_point));

    const std::vector<history_step> steps = {
        {{"shift+Right"}, {}},
        {{}, line_move::column_down},
        {{"Up", "shift+Left"}, {}},
        {{}, line_move::row_right},
        {{"Left", "shift+Up"}, {}},
        {{}, line_move::column_up},
        {{"shift+Down", "shift+Down"}, {}},
        {{}, line_move::row_left},
        {{"Right", "Right", "shift+Up"}, {}},
    };
    key_cursor_model cursor;
    tile_looks looks;
    ASSERT_TRUE(learn_tile_looks(seen.dealt, looks));
    std::vector<board_colours> boards{board_of(seen.dealt)};
    std::vector<bool> looked{true};
    image now = seen.dealt;
    for (size_t k = 0; k < steps.size(); ++k) {
        const board_colours expected = cursor.after(steps[k], board_of(now));
        ASSERT_TRUE(make_step(s, looks, steps[k], now)) << "step " << k + 1;
        if (!steps[k].keys.empty()) {
            const auto shown = wait_until(s, "step " + std::to_string(k + 1) + "'s slides", screen_limit,
                                          [&](const image &p) { return same_boards(board_of(p), expected); });
            ASSERT_TRUE(shown);
        }
        ASSERT_TRUE(wait_for_still_board(s, now));
        ASSERT_FALSE(pulsing(now)) << "the level came out solved";
        if (steps[k].keys.empty()) {
            EXPECT_FALSE(cursor_anywhere(now)) << "the cursor stays through a drag; " << save_shot(s, now, "drag");
        }
        // A step of two slides is two steps of the history; its middle board
        // is not looked at.
        if (steps[k].keys.size() == 2 && steps[k].keys[0] == steps[k].keys[1])
        {
            boards.push_back({});
            looked.push_back(false);
        }
        boards.push_back(board_of(now));
        looked.push_back(true);
    }
    ASSERT_EQ(boards.size(), 11u) << "ten slides";

    const std::string undo_keys[] = {"ctrl+z", "BackSpace"}, redo_keys[] = {"ctrl+y", "ctrl+shift+z"};
    for (size_t k = boards.size() - 1; k > 0; --k) {
        if (!looked[k - 1]) {  // the middle of the double step, not looked at
            ASSERT_TRUE(tap(s, undo_keys[k % 2]));
            continue;
        }
        ASSERT_TRUE(board_after(s, undo_keys[k % 2], boards[k - 1], "undo " + std::to_string(boards.size() - k)));
    }
    EXPECT_TRUE(board_after(s, "ctrl+z", boards[0], "an undo past the level's start"));
    for (size_t k = 1; k < boards.size(); ++k) {
        if (!looked[k]) {
            ASSERT_TRUE(tap(s, redo_keys[k % 2]));
            continue;
        }
        ASSERT_TRUE(board_after(s, redo_keys[k % 2], boards[k], "redo " + std::to_string(k)));
    }
    EXPECT_TRUE(board_after(s, "ctrl+y", boards.back(), "a redo past the last slide"));

    // A new slide after an undo drops what could be redone.
    ASSERT_TRUE(board_after(s, "ctrl+z", boards[boards.size() - 2], "undo before a new slide"));
    ASSERT_TRUE(tap(s, "shift+Right"));
    image moved;
    ASSERT_TRUE(wait_for_still_board(s, moved));
    EXPECT_TRUE(board_after(s, "ctrl+y", board_of(moved), "a redo after a new slide"));

    ASSERT_TRUE(hold_key(*s.display, "Escape"));
    EXPECT_TRUE(expect_clean_exit(s, exit_limit));
}

TEST(keyboard_play, s_sets_the_speed_and_a_held_shift_arrow_repeats_until_let_go)
{
    session s;
    opening seen;
    ASSERT_TRUE(start_on_first_level(s, 16, seen));
    ASSERT_TRUE(move_to(s, idle_point));

    // S lights the digit while held, like a press on the button.
    ASSERT_TRUE(press_key(*s.display, "s"));
    EXPECT_TRUE(wait_until(s, "the speed digit lit while S is held", speed_limit, [](const image &p) {
        return count_pixels(p, speed_look_area, speed_digit_lit) > 0;
    }));
    ASSERT_TRUE(release_key(*s.display, "s"));
    image unlit;
    ASSERT_TRUE(wait_for_unlit_speed(s, unlit));
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(tap(s, "s"));  // to "5"

    image before;
    ASSERT_TRUE(wait_for_still_board(s, before));
    const int row = distinct_line(board_of(before), line_move::row_right);
    ASSERT_GE(row, 0) << "no row to tell a slide by";
    ASSERT_TRUE(tap(s, "Up"));
    ASSERT_TRUE(cursor_to_row(s, start_row, row));
    ASSERT_TRUE(press_key(*s.display, "shift+Right"));
    std::this_thread::sleep_for(held_slide_hold);
    ASSERT_TRUE(release_key(*s.display, "shift+Right"));
    image after;
    ASSERT_TRUE(wait_for_still_board(s, after));
    const int cells = cells_moved(board_of(before), board_of(after), line_move::row_right, row);
    EXPECT_GE(cells, 2) << "a held Shift+Right at speed 5 for 1.5 s; " << save_shot(s, after, "held");
    EXPECT_LE(cells, 4) << save_shot(s, after, "held");
    std::this_thread::sleep_for(after_release_watch);
    const image later = grab(s);
    EXPECT_TRUE(same_boards(board_of(after), board_of(later))) << "the row went on after the keys were let go; "
                                                                << save_shot(s, later, "after release");
    ASSERT_TRUE(hold_key(*s.display, "Escape"));
    EXPECT_TRUE(expect_clean_exit(s, exit_limit));
}

TEST(keyboard_play, the_cursor_stands_out_on_every_tile_colour)
{
    for (int depth : {16, 24}) {
        game_setup setup;
        setup.progress = progress_text(all_colours_level);
        session s;
        ASSERT_TRUE(start_session(s, depth, setup, test_folder() + "/" + std::to_string(depth)));
        ASSERT_TRUE(find_game_window(s, window_limit));
        opening seen;
        ASSERT_TRUE(play_to_first_level(s, seen));
        ASSERT_TRUE(move_to(s, idle_point));
        ASSERT_TRUE(tap(s, "Up"));
        // Walk the cursor over every cell, row by row (Right wraps to the
        // row's start, Down at the last column to the next row).
        std::vector<rgb> faces_seen;
        double weakest = 1e9, best_ring_weakest = 1e9;
        int i = start_column, j = start_row;
        for (int n = 0; n < cell_count; ++n) {
            image p;
            ASSERT_TRUE(wait_until(s, "the cursor on its cell", screen_limit,
                                   [&](const image &q) { return cursor_on(q, i, j); }, &p))
                << "cell " << i << ", " << j;
            const rgb face = board_of(p)[cell_index(i, j)];
            const rgb beside = pixel_at(p, face_inside_at(i, j));
            weakest = std::min(weakest, contrast(cursor_dark_colour, beside));
            // Each face meets one ring of the pair at a contrast that reads at a glance.
            best_ring_weakest = std::min(best_ring_weakest, std::max(contrast(cursor_dark_colour, face),
                                                                     contrast(cursor_light_colour, face)));
            if (std::none_of(faces_seen.begin(), faces_seen.end(), [&](rgb c) { return same_colour(c, face); })) {
                faces_seen.push_back(face);
                save_shot(s, p, "cursor on " + describe(face));
            }
            const bool row_end = i == board_columns - 1;
            ASSERT_TRUE(tap(s, "Right"));
            i = (i + 1) % board_columns;
            if (row_end) {
                ASSERT_TRUE(tap(s, "Down"));
                j = (j + 1) % board_rows;
            }
        }
        std::printf("%d-bit: cursor on %zu tile colours, weakest contrast beside it %.2f : 1\n", depth,
                    faces_seen.size(), weakest);
        EXPECT_EQ(faces_seen.size(), static_cast<size_t>(tile_colours));
        EXPECT_GE(weakest, least_contrast);
        EXPECT_GE(best_ring_weakest, 4.5) << "a face where neither ring stands out";
        ASSERT_TRUE(hold_key(*s.display, "Escape"));
        EXPECT_TRUE(expect_clean_exit(s, exit_limit));
    }
}

TEST(keyboard_play, a_drag_let_go_while_the_window_is_unmapped_ends)
{
    session s;
    opening seen;
    ASSERT_TRUE(start_on_first_level(s, 16, seen));
    const point from = board_sample(1, 2), to{from.x + cell_size / 2, from.y};
    ASSERT_TRUE(move_to(s, from));
    ASSERT_TRUE(press_left_button(*s.display));
    std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(move_to(s, {from.x + 10, from.y}));
    ASSERT_TRUE(move_to(s, to));
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(unmap_window(*s.display, s.window));
    std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(release_left_button(*s.display));
    std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(map_window(*s.display, s.window));
    image settled;
    ASSERT_TRUE(wait_for_still_board(s, settled)) << "the row kept sliding after its button was let go";
    std::this_thread::sleep_for(after_release_watch);
    const image later = grab(s);
    EXPECT_TRUE(same_boards(board_of(settled), board_of(later)))
        << "the row went on sliding; " << save_shot(s, later, "after the map");
    ASSERT_TRUE(hold_key(*s.display, "Escape"));
    EXPECT_TRUE(expect_clean_exit(s, exit_limit));
}
}  // namespace
