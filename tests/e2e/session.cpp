// SPDX-License-Identifier: MIT
#include "session.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <thread>

#include "screens/title.h"
#include "time_limits.h"

namespace fs = std::filesystem;

namespace
{
constexpr region whole_window{0, 0, screen_width, screen_height};
constexpr auto poll_interval = 30ms;
// Long enough for a game whose input thread runs late on a busy machine.
constexpr auto click_hold = 150ms;
// How long the board and the count must keep their colours before the deal counts as finished.
constexpr auto still_time = 300ms;
// Failure messages quote only the end of each output stream, where the last words before a crash
// stand.
constexpr size_t output_shown = 2000;

std::string tail(const std::string &text, size_t n)
{
    return text.size() <= n ? text : "..." + text.substr(text.size() - n);
}

// Meant for failure messages: a limit of 0 ms asks how the game stands now without waiting for it
// to end. An output stream that is empty is left out.
std::string game_state(session &s)
{
    const game_exit e = wait_for_exit(*s.game, 0ms);
    std::string state = "the game is " + describe(e);
    for (const auto &[name, path] : {std::pair{"stdout", s.game->stdout_path}, {"stderr", s.game->stderr_path}})
        if (const std::string text = read_text(path); !text.empty())
            state += std::string("; its ") + name + " ends with:\n" + tail(text, output_shown);
    return state;
}

// Anything but letters and digits becomes an underscore, so "level 1's" gives "level_1_s".
// Different texts can give the same name, and their files then share one path. The cast matters
// because isalnum is undefined for negative char values.
std::string file_name_of(const std::string &what)
{
    std::string name;
    for (char c : what)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

// Walks the top and bottom edges together, then the left and right ones, corners included. A
// single pixel of another colour is enough to say no, so a half-covered frame does not count as
// shown.
bool frame_shown(const image &picture, rgb colour)
{
    const point a = continue_frame_top_left, b = continue_frame_bottom_right;
    for (int x = a.x; x <= b.x; ++x)
        if (!looks_like(pixel_at(picture, x, a.y), colour) || !looks_like(pixel_at(picture, x, b.y), colour))
            return false;
    for (int y = a.y; y <= b.y; ++y)
        if (!looks_like(pixel_at(picture, a.x, y), colour) || !looks_like(pixel_at(picture, b.x, y), colour))
            return false;
    return true;
}

point continue_inside()
{
    return {(continue_frame_top_left.x + continue_frame_bottom_right.x) / 2,
            (continue_frame_top_left.y + continue_frame_bottom_right.y) / 2};
}

}  // namespace

// Either colour will do, as the pointer may already rest on the button and light its frame.
bool continue_shown(const image &picture)
{
    return frame_shown(picture, continue_frame_colour) || frame_shown(picture, continue_frame_lit_colour);
}

std::string test_folder()
{
    const testing::TestInfo *t = testing::UnitTest::GetInstance()->current_test_info();
    // The Windows game's runs keep apart from the same cases run on Linux.
    return std::string(E2E_ARTIFACT_DIR) + (windows_game() ? "/windows/" : "/") +
           file_name_of(std::string(t->test_suite_name()) + "." + t->name());
}

testing::AssertionResult start_session(session &s, int depth, const game_setup &setup, const std::string &folder)
{
    std::string why;
    s.folder = folder;
    s.display = start_x_display(depth, why, s.screen);
    if (!s.display)
        return testing::AssertionFailure() << why;
    // On Windows the pointer and the keys reach the active window alone, and
    // a window manager is what makes a new window active.
    if (windows_game())
        s.window_manager = true;
    if (s.window_manager && !start_window_manager(*s.display))
        return testing::AssertionFailure() << "openbox did not come up (is the openbox package installed?)";
    s.game = start_game(*s.display, setup, s.folder, why);
    if (!s.game)
        return testing::AssertionFailure() << why;
    return testing::AssertionSuccess();
}

testing::AssertionResult find_game_window(session &s, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::optional<x_window> w;
    while (std::chrono::steady_clock::now() < deadline) {
        // The window opens at 800 x 600 and then takes its scale.
        w = find_window(*s.display, game_title);
        // A scale of 0 takes the window at any size. With a scale of 2 the window is passed over
        // until it is 1600 pixels wide, so that no picture is taken while it still has its opening
        // size.
        if (w && (s.scale == 0 || w->width == screen_width * s.scale)) {
            s.window = *w;
            // A session that expects no particular scale, 0, is recorded as 1.
            s.window.scale = std::max(s.scale, 1);
            return testing::AssertionSuccess();
        }
        // No window will come from a game that has ended, so the wait is cut short. The window is
        // looked for first in each round.
        if (wait_for_exit(*s.game, 0ms).finished)
            break;
        std::this_thread::sleep_for(poll_interval);
    }
    // `w` holds the result of the last look only, which tells a window of the wrong size from no
    // window at all.
    if (w)
        return testing::AssertionFailure() << "the game's window stayed " << w->width << " x " << w->height
                                           << " on display " << display_name(*s.display) << "; " << game_state(s);
    return testing::AssertionFailure() << "no window titled \"" << game_title << "\" on display "
                                       << display_name(*s.display) << "; " << game_state(s);
}

testing::AssertionResult wait_for_window_size(session &s, int w, int h, int scale, point origin)
{
    const auto deadline = std::chrono::steady_clock::now() + screen_limit;
    std::optional<x_window> last;
    while (std::chrono::steady_clock::now() < deadline) {
        last = find_window(*s.display, game_title);
        if (last && last->width == w && last->height == h) {
            s.window = *last;
            s.window.scale = scale;
            s.window.origin = origin;
            return testing::AssertionSuccess();
        }
        std::this_thread::sleep_for(poll_interval);
    }
    testing::AssertionResult failed = testing::AssertionFailure();
    failed << "the game's window never became " << w << " x " << h;
    if (last)
        failed << " (it stayed " << last->width << " x " << last->height << " at " << last->x << ", " << last->y << ")";
    return failed << "; " << game_state(s);
}

image grab(const session &s)
{
    return grab_window(*s.display, s.window, whole_window);
}

// Returns text for a failure message, so a picture that could not be written gives a remark in
// place of a path. The folder is made on demand.
std::string save_shot(const session &s, const image &picture, const std::string &name)
{
    fs::create_directories(s.folder);
    const std::string path = save_png(picture, s.folder + "/" + file_name_of(name) + ".png");
    return path.empty() ? "(screenshot could not be written)" : path;
}

testing::AssertionResult wait_until(session &s, const std::string &what,
                                    std::chrono::milliseconds limit,
                                    const std::function<bool(const image &)> &condition, image *seen)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    image picture;
    // The condition is tried before the deadline is looked at, so it gets at least one picture
    // even with a limit of 0. It sees each picture once and in order, which lets
    // wait_for_still_board and still_picture pass conditions that remember the last one. `seen` is
    // left alone on failure.
    for (;;) {
        picture = grab(s);
        if (condition(picture)) {
            if (seen)
                *seen = picture;
            return testing::AssertionSuccess();
        }
        // Asked only after the picture was judged, so a condition met in the last picture still
        // counts. Once the game has ended, waiting out the limit would gain nothing.
        const bool ended = wait_for_exit(*s.game, 0ms).finished;
        if (ended || std::chrono::steady_clock::now() >= deadline) {
            const std::string shot = save_shot(s, picture, "timeout " + what);
            return testing::AssertionFailure()
                   << "waited " << std::chrono::duration<double>(limit).count() << " s for " << what
                   << " in vain; screenshot: " << shot << "; " << game_state(s);
        }
        std::this_thread::sleep_for(poll_interval);
    }
}

testing::AssertionResult expect_clean_exit(session &s, std::chrono::milliseconds limit)
{
    const game_exit e = wait_for_exit(*s.game, limit);
    if (e.finished && !e.signalled && e.code == 0)
        return testing::AssertionSuccess();
    std::string shot;
    // Only a game that is still running has a window left to take a picture of.
    if (!e.finished)
        shot = "; screenshot: " + save_shot(s, grab(s), "still running");
    return testing::AssertionFailure() << "expected exit status 0 within "
                                       << std::chrono::duration<double>(limit).count() << " s" << shot
                                       << "; " << game_state(s);
}

testing::AssertionResult move_to(session &s, point at)
{
    if (move_pointer(*s.display, s.window, at))
        return testing::AssertionSuccess();
    const point now = pointer_position(*s.display);
    return testing::AssertionFailure() << "the pointer did not get to (" << at.x << ", " << at.y
                                       << ") of the window; it is at (" << now.x << ", " << now.y
                                       << ") of the screen";
}

testing::AssertionResult click_at(session &s, point at)
{
    if (auto moved = move_to(s, at); !moved)
        return moved;
    // The result is kept rather than returned at once, so that the button is let go even after a
    // press that failed.
    const bool down = press_left_button(*s.display);
    std::this_thread::sleep_for(click_hold);
    // The release stands first in the condition: with `down` first, a failed press would skip it
    // and could leave the button held for later steps.
    if (release_left_button(*s.display) && down)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "xdotool could not click";
}

namespace
{
// The sample function picks the place to read, the board or the goal thumbnail. Both are stored by
// the same cell_index, so equal indices mean the same cell and the two can be compared one by one.
board_colours colours_at(const image &picture, point (*sample)(int, int))
{
    board_colours b;
    for (int j = 0; j < board_rows; ++j)
        for (int i = 0; i < board_columns; ++i)
            b[cell_index(i, j)] = pixel_at(picture, sample(i, j));
    return b;
}
}  // namespace

board_colours board_of(const image &picture)
{
    return colours_at(picture, board_sample);
}

board_colours goal_of(const image &picture)
{
    return colours_at(picture, thumb_sample);
}

bool same_boards(const board_colours &a, const board_colours &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), same_colour);
}

// One pixel in the count's colour inside its area is enough.
bool count_shown(const image &picture)
{
    return count_pixels(picture, count_area, count_colour) > 0;
}

int cells_wrong(const image &picture)
{
    const board_colours board = board_of(picture), goal = goal_of(picture);
    int wrong = 0;
    for (int k = 0; k < cell_count; ++k)
        wrong += !same_colour(board[k], goal[k]);
    return wrong;
}

bool goal_before_deal(const image &picture)
{
    const board_colours goal = goal_of(picture);
    // A picture of one plain colour, such as an empty screen, would match itself in every cell and
    // pass for a finished goal. Asking for two different colours in the goal rules that out.
    const bool patterned =
        std::any_of(goal.begin(), goal.end(), [&](rgb c) { return !same_colour(c, goal[0]); });
    return patterned && cells_wrong(picture) == 0 && !count_shown(picture);
}

std::string describe(const board_colours &b)
{
    std::string text;
    // Every row starts with a line break, the first one too, so callers put this straight after a
    // colon.
    for (int k = 0; k < cell_count; ++k)
        text += (k % board_columns ? " " : "\n  ") + describe(b[k]);
    return text;
}

// Used for the title and the rules alike, since both carry the same button. `before` gets the
// picture from before the pointer is moved onto it.
testing::AssertionResult press_continue(session &s, image &before)
{
    if (auto shown = wait_until(s, "the DALEJ button", title_limit, continue_shown, &before); !shown)
        return shown;
    if (auto moved = move_to(s, continue_inside()); !moved)
        return moved;
    // The lit frame is the sign that the game has noticed the pointer; a press sent earlier might
    // be handled with the pointer still elsewhere.
    auto lit = [](const image &p) { return frame_shown(p, continue_frame_lit_colour); };
    if (auto shown = wait_until(s, "the DALEJ frame lit under the pointer", screen_limit, lit); !shown)
        return shown;
    const bool down = press_left_button(*s.display);
    std::this_thread::sleep_for(click_hold);
    // As in click_at, the release is tried first, whether or not the press worked.
    if (!release_left_button(*s.display) || !down)
        return testing::AssertionFailure() << "xdotool could not click DALEJ";
    return testing::AssertionSuccess();
}

testing::AssertionResult wait_for_still_board(session &s, image &seen)
{
    // Counting from the call means that no board passes before still_time is over, even if its
    // first picture happens to match the empty starting values.
    auto last_change = std::chrono::steady_clock::now();
    board_colours last_board{};
    std::vector<rgb> last_count;
    auto still = [&](const image &p) {
        const board_colours board = board_of(p);
        std::vector<rgb> count = cut(p, count_area);
        const auto now = std::chrono::steady_clock::now();
        // The count is watched along with the tiles, so a number still changing over a board at
        // rest starts the time again.
        if (!same_boards(board, last_board) || !same_colours(count, last_count)) {
            last_board = board;
            last_count = count;
            last_change = now;
        }
        return now - last_change >= still_time;
    };
    return wait_until(s, "the board to stand still", deal_limit, still, &seen);
}

// Goes from the title through the rules and the goal board to the dealt level, keeping a picture
// of each stop in `seen`. Any step that fails ends the walk, and the pictures of later stops are
// then not filled in.
testing::AssertionResult play_to_first_level(session &s, opening &seen)
{
    if (auto title = press_continue(s, seen.title); !title)
        return title;
    // The rules screen has the same button as the title. Without this wait the next press_continue
    // could find the title's button still standing, keep the title as the rules picture and click
    // the wrong screen.
    auto gone = [](const image &p) { return !continue_shown(p); };
    if (auto rolled = wait_until(s, "the curtain over the title's DALEJ", screen_limit, gone); !rolled)
        return rolled;
    if (auto rules = press_continue(s, seen.rules); !rules)
        return rules;
    // This must come before the wait for the count: goal_before_deal refuses a picture with the
    // count on it, so after the deal it would no longer hold.
    if (auto goal = wait_until(s, "the goal board before the deal", deal_limit, goal_before_deal, &seen.goal);
        !goal)
        return goal;
    if (auto counted = wait_until(s, "the remaining count after the deal", deal_limit, count_shown); !counted)
        return counted;
    // The count alone does not prove that the tiles are at rest, so the picture is taken only once
    // nothing has changed for still_time.
    return wait_for_still_board(s, seen.dealt);
}

testing::AssertionResult start_on_first_level(session &s, int depth, opening &seen, const game_setup &setup,
                                              const std::string &folder)
{
    if (auto started = start_session(s, depth, setup, folder); !started)
        return started;
    if (auto found = find_game_window(s, window_limit); !found)
        return found;
    return play_to_first_level(s, seen);
}

testing::AssertionResult still_picture(session &s, image &seen)
{
    constexpr auto still_gap = 250ms;  // two pictures this far apart and alike: nothing moves
    image last = grab(s);
    // Compares every pixel with the picture just before, unlike wait_for_still_board, which looks
    // only at the cells' sample points and the count. It therefore suits screens without a board,
    // but anything that keeps moving makes it run into screen_limit.
    return wait_until(s, "a picture standing still", screen_limit, [&](const image &p) {
        const bool still = same_colours(p.pixels, last.pixels);
        last = p;
        if (!still)
            std::this_thread::sleep_for(still_gap);
        return still;
    }, &seen);
}
