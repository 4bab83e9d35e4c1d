#include "player.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <allegro.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <tuple>

#include "platform/graphics.h"
#include "resources/progress.h"
#include "screens/level_banner.h"

namespace
{
using clock_type = std::chrono::steady_clock;

constexpr int pointer_attempts = 3;
// Long enough for the game's input thread to see the press where it began
// before the pointer moves on: a press seen only together with the move
// starts no drag.
constexpr auto press_settle = 60ms;
// Past the 15-pixel threshold along the line, straight along it.
constexpr int drag_distance = 24;
// The game answers a drag within a pass of its input loop; this is for a
// game kept waiting by a busy machine.
constexpr auto start_limit = 2s;
constexpr auto line_poll = 2ms;
// Longer than the pause between two shifts of a held drag: a line that
// stands this long is not about to move again.
constexpr auto line_still_time = 50ms;
// A drag whose line did not start in time may still be under way in a game
// that was kept waiting: it must stand much longer before it counts as missed.
constexpr auto unstarted_still_time = 1s;
// The two pixels the level-complete pulse turns green.
constexpr region pulse_area{frame_pulse_point.x, frame_pulse_point.y, 2, 1};
constexpr auto settle_limit = 10s;
// Slips (a drag that moved nothing or moved twice) tolerated in one level:
// a busy machine makes the odd one, a game whose drags fail soon runs out.
constexpr int max_slips = 10;

constexpr auto goal_limit = 40s;  // a curtain, slower on a busy machine
constexpr auto deal_limit = 20s;
constexpr auto pulse_limit = 20s;
constexpr auto save_limit = 10s;
constexpr auto save_poll = 30ms;
constexpr auto speed_limit = 5s;
constexpr auto speed_still_time = 300ms;
constexpr int speed_settings = 5;

constexpr point speed_button_middle{speed_zone.x + speed_zone.w / 2, speed_zone.y + speed_zone.h / 2};

bool is_row(solver::direction d)
{
    return d == solver::direction::row_left || d == solver::direction::row_right;
}

line_move line_move_of(solver::direction d)
{
    switch (d) {
    case solver::direction::row_left:
        return line_move::row_left;
    case solver::direction::row_right:
        return line_move::row_right;
    case solver::direction::column_up:
        return line_move::column_up;
    case solver::direction::column_down:
        return line_move::column_down;
    }
    return line_move::row_left;
}

region line_area(solver::move m)
{
    if (is_row(m.dir))
        return {board_x, cell_y(m.line), board_width, cell_size};
    return {cell_x(m.line), board_y, cell_size, board_height};
}

// The middle cell of the line, so that the drag stays on the line.
point drag_start(solver::move m)
{
    return is_row(m.dir) ? board_sample(board_columns / 2, m.line) : board_sample(m.line, board_rows / 2);
}

point drag_end(solver::move m)
{
    const point p = drag_start(m);
    switch (m.dir) {
    case solver::direction::row_left:
        return {p.x - drag_distance, p.y};
    case solver::direction::row_right:
        return {p.x + drag_distance, p.y};
    case solver::direction::column_up:
        return {p.x, p.y - drag_distance};
    case solver::direction::column_down:
        return {p.x, p.y + drag_distance};
    }
    return p;
}

std::string describe(solver::move m)
{
    return std::string(name_of(line_move_of(m.dir))) + " on line " + std::to_string(m.line);
}

image grab_area(const session &s, const region &area)
{
    return grab_window(*s.display, s.window, area);
}

// --- the game's drawing, done again here -----------------------------------------

void start_offscreen_allegro()
{
    static bool started = false;
    if (started)
        return;
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        throw std::runtime_error("Allegro without a display did not start");
    set_color_depth(colour_depth);
    started = true;
}

rgb colour_of(BITMAP *b, int pixel)
{
    const int depth = bitmap_color_depth(b);
    return {getr_depth(depth, pixel), getg_depth(depth, pixel), getb_depth(depth, pixel)};
}

// Every pixel of a screen-sized bitmap that is not the mask colour.
look drawn_pixels(BITMAP *b)
{
    look drawn;
    const int mask = bitmap_mask_color(b);
    for (int y = 0; y < b->h; ++y)
        for (int x = 0; x < b->w; ++x)
            if (const int p = getpixel(b, x, y); p != mask)
                drawn.push_back({{x, y}, colour_of(b, p)});
    return drawn;
}

BITMAP *sprite_sheet_here()
{
    static BITMAP *sheet = nullptr;
    if (!sheet) {
        start_offscreen_allegro();
        sheet = load_bmp(data_path("grafika/kes_abc.bmp").c_str(), nullptr);
        if (!sheet)
            throw std::runtime_error("cannot read the sprite sheet " + data_path("grafika/kes_abc.bmp"));
    }
    return sheet;
}

// --- tiles -------------------------------------------------------------------------

region cell_area(int i, int j)
{
    return {cell_x(i), cell_y(j), cell_size, cell_size};
}

const std::vector<rgb> *tile_of(const tile_looks &looks, rgb colour)
{
    for (const auto &[c, pixels] : looks)
        if (same_colour(c, colour))
            return &pixels;
    return nullptr;
}

bool cell_whole(const image &picture, const tile_looks &looks, int i, int j)
{
    const std::vector<rgb> *tile = tile_of(looks, pixel_at(picture, board_sample(i, j)));
    return tile && same_colours(cut(picture, cell_area(i, j)), *tile);
}

bool line_whole(const image &picture, const tile_looks &looks, solver::move m)
{
    for (int k = 0; k < (is_row(m.dir) ? board_columns : board_rows); ++k)
        if (!(is_row(m.dir) ? cell_whole(picture, looks, k, m.line) : cell_whole(picture, looks, m.line, k)))
            return false;
    return true;
}

// --- colours as the solver's numbers -------------------------------------------

std::tuple<int, int, int> key_of(rgb c)
{
    return {c.r, c.g, c.b};
}


// --- waiting on the line of a drag ------------------------------------------------

bool line_changed(const session &s, const region &line, const image &before)
{
    return !same_colours(grab_area(s, line).pixels, before.pixels);
}

bool wait_for_line_to_start(const session &s, const region &line, const image &before)
{
    const auto deadline = clock_type::now() + start_limit;
    while (clock_type::now() < deadline) {
        if (line_changed(s, line, before))
            return true;
        std::this_thread::sleep_for(line_poll);
    }
    return false;
}

// Until the line has stood for `still_time` in whole tiles, or the level is
// over and its complete screen, pulsing all along, covers the board.
testing::AssertionResult wait_for_line_to_settle(session &s, const tile_looks &looks, solver::move m,
                                                 std::chrono::milliseconds still_time, image &after)
{
    const region line = line_area(m);
    const auto deadline = clock_type::now() + settle_limit;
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
                   << std::chrono::duration<double>(settle_limit).count()
                   << " s; screenshot: " << save_shot(s, after, "line not settling");
        }
    }
}

// The game ends the level the moment the board matches, and a plan may
// pass through the goal before its last move (a cycle of equal colours).
void trim_at_goal(std::vector<solver::move> &plan, solver::board from, const solver::board &goal)
{
    size_t needed = 0;
    while (needed < plan.size() && from != goal)
        from = solver::apply_move(from, plan[needed++]);
    plan.resize(needed);
}

testing::AssertionResult fail_with(session &s, const image &picture, const std::string &name)
{
    return testing::AssertionFailure() << "screenshot: " << save_shot(s, picture, name) << "; ";
}

// Looks for the level's banner, its goal on the board and no count: the
// moment between the curtain and the deal.
bool goal_shown(const image &p, int level)
{
    const board_colours goal = goal_of(p);
    const bool patterned =
        std::any_of(goal.begin(), goal.end(), [&](rgb c) { return !same_colour(c, goal[0]); });
    return shows_level_banner(p, level) && patterned && cells_wrong(p) == 0 && !count_shown(p);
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

// The speed button with the pointer away: the digit unlit and standing still.
testing::AssertionResult unlit_speed(session &s, image &seen)
{
    if (auto moved = move_to(s, idle_point); !moved)
        return moved;
    auto last_change = clock_type::now();
    std::vector<rgb> last;
    auto settled = [&](const image &p) {
        const std::vector<rgb> now = cut(p, speed_look_area);
        if (!same_colours(now, last)) {
            last = now;
            last_change = clock_type::now();
        }
        return count_pixels(p, speed_look_area, speed_digit_lit) == 0 &&
               clock_type::now() - last_change >= speed_still_time;
    };
    return wait_until(s, "the speed digit unlit and still", speed_limit, settled, &seen);
}
}  // namespace

// --- pointer events ---------------------------------------------------------------

testing::AssertionResult pointer_to(session &s, point at)
{
    Display *d = s.display->connection;
    const point target{s.window.x + at.x, s.window.y + at.y};
    point now{};
    for (int attempt = 0; attempt < pointer_attempts; ++attempt) {
        XTestFakeMotionEvent(d, DefaultScreen(d), target.x, target.y, CurrentTime);
        XSync(d, False);
        now = pointer_position(*s.display);
        if (now.x == target.x && now.y == target.y)
            return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "the pointer did not get to (" << at.x << ", " << at.y
                                       << ") of the window; it is at (" << now.x << ", " << now.y
                                       << ") of the screen";
}

void left_button(session &s, bool down)
{
    Display *d = s.display->connection;
    XTestFakeButtonEvent(d, Button1, down ? True : False, CurrentTime);
    XSync(d, False);
}

// --- what the screen must show ------------------------------------------------------

look text_look(const char *font_file, point at, rgb colour, const std::string &text)
{
    start_offscreen_allegro();
    PALETTE palette;
    FONT *f = load_font(data_path(font_file).c_str(), palette, nullptr);
    if (!f)
        throw std::runtime_error(std::string("cannot read the font ") + data_path(font_file));
    BITMAP *b = create_bitmap(screen_width, screen_height);
    clear_to_color(b, bitmap_mask_color(b));
    textprintf_ex(b, f, at.x, at.y, make_colour(colour), -1, "%s", text.c_str());
    look drawn = drawn_pixels(b);
    destroy_bitmap(b);
    destroy_font(f);
    return drawn;
}

look sprite_look(const region &sprite, point at)
{
    BITMAP *sheet = sprite_sheet_here();
    BITMAP *b = create_bitmap(screen_width, screen_height);
    clear_to_color(b, bitmap_mask_color(b));
    masked_blit(sheet, b, sprite.x, sprite.y, at.x, at.y, sprite.w, sprite.h);
    look drawn = drawn_pixels(b);
    destroy_bitmap(b);
    return drawn;
}

testing::AssertionResult shows_look(const image &picture, const look &expected, const std::string &what)
{
    if (expected.empty())
        return testing::AssertionFailure() << what << " draws nothing here";
    int wrong = 0;
    const drawn_pixel *first = nullptr;
    for (const drawn_pixel &d : expected)
        if (!looks_like(pixel_at(picture, d.at), d.colour)) {
            ++wrong;
            first = first ? first : &d;
        }
    if (!wrong)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << what << ": " << wrong << " of its " << expected.size()
                                       << " pixels differ, the first at (" << first->at.x << ", " << first->at.y
                                       << ") is " << describe(pixel_at(picture, first->at)) << ", not "
                                       << describe(first->colour);
}

look speed_digit_look(int speed)
{
    return text_look("grafika/F16.pcx", speed_digit_at, speed_digit_normal, std::to_string(speed));
}

bool pulsing(const image &picture)
{
    // makecol(0, g, 0) for any g.
    auto green = [](rgb c) { return c.g > 0 && looks_like({c.r, 0, c.b}, {0, 0, 0}); };
    return green(pixel_at(picture, frame_pulse_point)) && green(pixel_at(picture, board_pulse_point));
}

testing::AssertionResult holds_level(const std::string &path, int level)
{
    const std::string text = read_text(path), value = std::to_string(level * progress_scale);
    if (text == value + "\n" || text == value + "\r\n")
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << path << " holds \"" << text << "\", not level " << level << " ("
                                       << value << ")";
}

// --- tiles --------------------------------------------------------------------------

testing::AssertionResult learn_tile_looks(const image &dealt, tile_looks &looks)
{
    looks.clear();
    for (int j = 0; j < board_rows; ++j)
        for (int i = 0; i < board_columns; ++i) {
            const rgb colour = pixel_at(dealt, board_sample(i, j));
            const std::vector<rgb> cell = cut(dealt, cell_area(i, j));
            if (const std::vector<rgb> *known = tile_of(looks, colour)) {
                if (!same_colours(*known, cell))
                    return testing::AssertionFailure()
                           << "two dealt cells of colour " << describe(colour) << " look different, one of them ("
                           << i << ", " << j << ")";
            } else {
                looks.emplace_back(colour, cell);
            }
        }
    return testing::AssertionSuccess();
}

std::vector<int> broken_cells(const image &picture, const tile_looks &looks)
{
    std::vector<int> broken;
    for (int j = 0; j < board_rows; ++j)
        for (int i = 0; i < board_columns; ++i)
            if (!cell_whole(picture, looks, i, j))
                broken.push_back(cell_index(i, j));
    return broken;
}

bool same_colour_counts(const board_colours &a, const board_colours &b)
{
    std::vector<std::tuple<int, int, int>> x, y;
    for (int k = 0; k < cell_count; ++k) {
        x.push_back(key_of(a[k]));
        y.push_back(key_of(b[k]));
    }
    std::sort(x.begin(), x.end());
    std::sort(y.begin(), y.end());
    return x == y;
}

void number_colours(const board_colours &board, const board_colours &goal, solver::board &from,
                    solver::board &to)
{
    std::map<std::tuple<int, int, int>, int> numbers;
    for (int k = 0; k < cell_count; ++k)
        to[k] = numbers.emplace(key_of(goal[k]), static_cast<int>(numbers.size())).first->second;
    for (int k = 0; k < cell_count; ++k)
        from[k] = numbers.at(key_of(board[k]));
}

// --- playing ------------------------------------------------------------------------

std::string describe(const level_log &log)
{
    std::ostringstream text;
    text << "level " << log.level << ": " << log.planned << " moves planned, " << log.drags << " drags, "
         << log.missed << " missed, " << log.repeated << " repeated, " << log.seconds << " s";
    return text.str();
}

testing::AssertionResult drag_move(session &s, const tile_looks &looks, solver::move m, const image &before,
                                   int &cells, image &after)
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
    cells = cells_moved(board_of(before), board_of(after), line_move_of(m.dir), m.line);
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

testing::AssertionResult solve_level(session &s, const image &dealt, level_log &log)
{
    const auto started = clock_type::now();
    tile_looks looks;
    if (auto learnt = learn_tile_looks(dealt, looks); !learnt)
        return learnt << "; screenshot: " << save_shot(s, dealt, "dealt tiles");
    image now = dealt;
    int slips = 0;
    for (bool planned = false;;) {
        const board_colours board = board_of(now), goal = goal_of(now);
        if (!same_colour_counts(board, goal))
            return fail_with(s, now, "colours differ") << "the board's colours are not the goal's; board:"
                                                       << describe(board) << "\ngoal:" << describe(goal);
        solver::board from, to;
        number_colours(board, goal, from, to);
        auto plan = solver::solve(from, to);
        if (!plan)
            return fail_with(s, now, "no solution") << "the solver found no moves for board:" << describe(board);
        trim_at_goal(*plan, from, to);
        if (!planned)
            log.planned = static_cast<int>(plan->size());
        planned = true;

        bool slipped = false;
        for (const solver::move &m : *plan) {
            int cells = -1;
            image after;
            if (auto dragged = drag_move(s, looks, m, now, cells, after); !dragged)
                return dragged;
            ++log.drags;
            const solver::board expected = solver::apply_move(from, m);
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
            if (same_boards(board_of(after), moved(board_of(now), line_move_of(m.dir), m.line, 1))) {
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
    if (count_shown(now))
        return fail_with(s, now, "count after solving") << "the remaining count is still shown after the last move";
    if (!pulsing(now) && cells_wrong(now) != 0)
        return fail_with(s, now, "not solved") << cells_wrong(now) << " cells still differ from the goal";
    return testing::AssertionSuccess();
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
    if (auto unlit = unlit_speed(s, first); !unlit)
        return unlit;
    if (auto one = shows_digit(first, 1); !one)
        return one << "; screenshot: " << save_shot(s, first, "speed before the clicks");
    for (int click = 1; click <= speed_settings; ++click) {
        if (auto clicked = click_at(s, speed_button_middle); !clicked)
            return clicked;
        if (auto unlit = unlit_speed(s, seen); !unlit)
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
