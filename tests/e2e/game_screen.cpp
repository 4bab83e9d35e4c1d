// SPDX-License-Identifier: MIT
#include "game_screen.h"

#include <algorithm>
#include <thread>

#include "resources/levels.h"
#include "screens/level_complete.h"
#include "screens/title.h"
#include "time_limits.h"
#include "x_pointer.h"

namespace
{
// Judges screenshots of the game window by the colours of chosen pixels, and drives the pointer
// where a check needs it. The checks that return an assertion result stop at the first mismatch
// and describe it, while the plain predicates answer only yes or no. For line moves, distinct_line
// picks a line whose shifts can be told apart, drag_line drags it, and cells_moved works out the
// distance from the boards before and after. The looks of the remaining count are kept in a map
// owned by the caller, so one picture is judged against earlier ones.
constexpr int number_centre_tolerance = 4;
// Shifts of 0 to 4 cells are told apart; distinct_line and cells_moved must use the same range.
constexpr int line_positions = 5;
// Longer than the digit takes to change its look after a click.
constexpr auto speed_still_time = 300ms;

// Right and bottom edges are exclusive: x 10 with width 20 and x 15 with width 30 give x 15 and
// width 15. Regions that do not overlap give a zero or negative size, not an error.
constexpr region intersection(const region &a, const region &b)
{
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    return {left, top, std::min(a.x + a.w, b.x + b.w) - left, std::min(a.y + a.h, b.y + b.h) - top};
}

// The part of the speed button's hover zone that the button covers.
constexpr region speed_face_area = intersection(
    speed_zone, {speed_button_at.x, speed_button_at.y, speed_button_sprite.w, speed_button_sprite.h});

// A line is a row index for row moves and a column index for column moves, so this is the
// exclusive bound of `line`.
int line_count(line_move m)
{
    return is_row(m) ? board_rows : board_columns;
}

testing::AssertionResult expect_colour(const image &picture, point p, rgb drawn, const char *what)
{
    const rgb seen = pixel_at(picture, p);
    if (looks_like(seen, drawn))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << what << " at (" << p.x << ", " << p.y << ") is "
                                       << describe(seen) << ", not " << describe(drawn);
}

// The sample point takes the column first, so `line` is the second argument for a row and the
// first for a column.
point drag_start(line_move m, int line)
{
    return is_row(m) ? board_sample(board_columns / 2, line) : board_sample(line, board_rows / 2);
}

point drag_step(line_move m)
{
    switch (m) {
    case line_move::row_left:
        return {-drag_step_px, 0};
    case line_move::row_right:
        return {drag_step_px, 0};
    case line_move::column_up:
        return {0, -drag_step_px};
    case line_move::column_down:
        return {0, drag_step_px};
    }
    // Reached only by a value outside the four enumerators; such a drag would stay on the spot.
    return {0, 0};
}
}  // namespace

namespace
{
testing::AssertionResult shows_goal_frame(const image &picture)
{
    // The far corners lie at position plus size, with no minus one: a thumb at x 100 of width 50
    // is sampled at x 100 and x 150.
    const int right = thumb_x + thumb_width, bottom = thumb_y + thumb_height;
    for (const point corner : {point{thumb_x, thumb_y}, point{right, thumb_y}, point{thumb_x, bottom},
                               point{right, bottom}})
        if (auto r = expect_colour(picture, corner, thumb_frame_colour, "the goal frame's corner"); !r)
            return r;
    return testing::AssertionSuccess();
}

// Wherever the hover test can read the button, it must read its face, except
// on the digit.
testing::AssertionResult shows_speed_face(const image &picture)
{
    int face = 0;
    for (int y = speed_face_area.y; y < speed_face_area.y + speed_face_area.h; ++y)
        for (int x = speed_face_area.x; x < speed_face_area.x + speed_face_area.w; ++x) {
            const rgb seen = pixel_at(picture, x, y);
            face += looks_like(seen, speed_button_face);
            // The lit digit colour is not accepted here, so the picture should be taken with the
            // pointer off the button.
            if (!looks_like(seen, speed_button_face) && !looks_like(seen, speed_digit_normal))
                return testing::AssertionFailure() << "the speed button at (" << x << ", " << y << ") is "
                                                   << describe(seen) << ", neither face nor digit";
        }
    // Without this, an area filled with the digit's colour would pass the loop. An area of 40 by
    // 20 pixels needs at least 400 of face.
    if (face < speed_face_area.w * speed_face_area.h / 2)
        return testing::AssertionFailure() << "the speed button shows its face on " << face << " pixels only";
    return testing::AssertionSuccess();
}

testing::AssertionResult shows_speed_texts(const image &picture)
{
    // The region ends where the digit's sprite begins, so pixels of the digit cannot be counted as
    // label.
    const region label{speed_label_at.x, speed_label_at.y, speed_button_sprite.w,
                       speed_digit_at.y - speed_label_at.y};
    if (count_pixels(picture, label, speed_label_colour) == 0)
        return testing::AssertionFailure() << "no \"SPEED\" label pixels";
    if (count_pixels(picture, speed_look_area, speed_digit_normal) == 0)
        return testing::AssertionFailure() << "no speed digit pixels in the normal colour";
    return testing::AssertionSuccess();
}
}  // namespace

testing::AssertionResult shows_game_screen(const image &picture)
{
    if (auto r = shows_goal_frame(picture); !r)
        return r;
    if (auto r = shows_speed_face(picture); !r)
        return r;
    return shows_speed_texts(picture);
}

testing::AssertionResult shows_level_banner(const image &picture, int level)
{
    for (int m = 1; m <= level_count; ++m) {
        const rgb seen = pixel_at(picture, marker_point(m));
        const bool reached = looks_like(seen, marker_reached_colour);
        const bool lit = looks_like(seen, marker_current_colour);
        // Both colours are checked both ways. At level 3, markers 1 and 2 must be reached and not
        // lit, 3 lit and not reached, and 4 onwards neither.
        if (reached != (m < level) || lit != (m == level))
            return testing::AssertionFailure()
                   << "at level " << level << " the marker of level " << m << " is " << describe(seen);
    }
    // These starting values lie outside the screen, so the first matching pixel replaces both, and
    // `right` stays -1 when there is none.
    int left = screen_width, right = -1;
    const region &strip = level_number_strip;
    for (int y = strip.y; y < strip.y + strip.h; ++y)
        for (int x = strip.x; x < strip.x + strip.w; ++x)
            if (looks_like(pixel_at(picture, x, y), level_number_colour)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    const int centre = level_number_at(level).x;
    if (right < 0)
        return testing::AssertionFailure() << "no level number in its strip";
    // A number spanning x 100 to 111 has its middle at 105, which passes for a centre of 108 but
    // not of 110.
    if (std::abs((left + right) / 2 - centre) > number_centre_tolerance)
        return testing::AssertionFailure() << "the level number spans x " << left << ".." << right
                                           << ", not centred at " << centre;
    return testing::AssertionSuccess();
}

testing::AssertionResult shows_true_count(const image &picture, std::map<int, std::vector<rgb>> &looks)
{
    const int wrong = cells_wrong(picture);
    const bool shown = count_shown(picture);
    if (shown != (wrong > 0))
        return testing::AssertionFailure() << wrong << " cells are wrong, yet the count is "
                                           << (shown ? "shown" : "blank");
    const std::vector<rgb> look = cut(picture, count_area);
    // This works in both directions: the same number must repeat its remembered look, and any
    // other number must differ from it.
    for (const auto &[number, seen] : looks)
        if (same_colours(seen, look) != (number == wrong))
            return testing::AssertionFailure() << "the count for " << wrong << " wrong cells looks "
                                               << (number == wrong ? "different from" : "like")
                                               << " the count for " << number;
    // Stored only after all checks passed, so a rejected picture cannot spoil later comparisons.
    // The blank look is kept too, under 0.
    looks[wrong] = look;
    return testing::AssertionSuccess();
}

testing::AssertionResult wait_for_unlit_speed(session &s, image &seen)
{
    if (auto moved = move_to(s, idle_point); !moved)
        return moved;
    // Starting the clock here means that even a digit that is unlit from the outset is watched for
    // the full still time.
    auto last_change = std::chrono::steady_clock::now();
    std::vector<rgb> last;
    auto settled = [&](const image &p) {
        const std::vector<rgb> now = cut(p, speed_look_area);
        if (!same_colours(now, last)) {
            last = now;
            last_change = std::chrono::steady_clock::now();
        }
        // Being unlit is not enough, as the digit may still be changing; each change seen restarts
        // the still time.
        return count_pixels(p, speed_look_area, speed_digit_lit) == 0 &&
               std::chrono::steady_clock::now() - last_change >= speed_still_time;
    };
    return wait_until(s, "the speed digit unlit and still", speed_limit, settled, &seen);
}

bool continue_frame_gone(const image &picture)
{
    // The frame has two looks, and either of them means that it is still there.
    const rgb corner = pixel_at(picture, continue_frame_top_left);
    return !looks_like(corner, continue_frame_colour) && !looks_like(corner, continue_frame_lit_colour);
}

bool title_shown(const image &picture)
{
    int lit = 0;
    for (const rgb &c : picture.pixels)
        lit += !looks_like(c, {0, 0, 0});
    // A picture of 640 by 480 needs 153601 pixels that are not black; an empty one is never the
    // title.
    return lit > static_cast<int>(picture.pixels.size()) / 2;
}

bool pulsing(const image &picture)
{
    // makecol(0, g, 0) for any g.
    auto green = [](rgb c) { return c.g > 0 && looks_like({c.r, 0, c.b}, {0, 0, 0}); };
    // Both points must be green in the same picture. A pulse caught at zero green reads as not
    // running.
    return green(pixel_at(picture, frame_pulse_point)) && green(pixel_at(picture, board_pulse_point));
}

int distinct_line(const board_colours &b, line_move m)
{
    for (int line = 0; line < line_count(m); ++line) {
        bool distinct = true;
        // Compares all ten pairs of the five shifts. If two looked alike, cells_moved could not
        // tell which had happened.
        for (int a = 0; a < line_positions; ++a)
            for (int c = a + 1; c < line_positions; ++c)
                distinct = distinct &&
                           !same_boards(shifted(b, shift_of(m, line, a)), shifted(b, shift_of(m, line, c)));
        if (distinct)
            return line;
    }
    return -1;
}

int cells_moved(const board_colours &before, const board_colours &after, line_move m, int line)
{
    // Whole boards are compared, so a change on another line gives -1. The smallest matching shift
    // wins, which is unambiguous only for a line that distinct_line accepts.
    for (int cells = 0; cells < line_positions; ++cells)
        if (same_boards(shifted(before, shift_of(m, line, cells)), after))
            return cells;
    return -1;
}

testing::AssertionResult drag_line(session &s, line_move m, int line, std::chrono::milliseconds hold)
{
    const point start = drag_start(m, line), step = drag_step(m);
    if (auto moved_there = move_to(s, start); !moved_there)
        return moved_there;
    // Sent on the test's own connection: an xdotool process per event may
    // start late enough on a busy machine to hold the drag into a second slide.
    left_button(s, true);
    testing::AssertionResult moved = testing::AssertionSuccess();
    for (int k = 1; k <= drag_steps; ++k) {
        std::this_thread::sleep_for(drag_step_pause);
        // Each point is reckoned from the start, so errors do not add up. A failed move does not
        // end the loop, because the button is down and must still be released; only the first
        // failure is kept.
        if (auto r = pointer_to(s, {start.x + k * step.x, start.y + k * step.y}); !r && moved)
            moved = r;
    }
    std::this_thread::sleep_for(hold);
    left_button(s, false);
    if (!moved)
        return moved << " (dragging " << name_of(m) << " on line " << line << ")";
    return testing::AssertionSuccess();
}
