// SPDX-License-Identifier: MIT
// What the game's pictures must show, judged from a screenshot.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "image.h"
#include "session.h"
#include "support/line_move.h"

// In no hover zone: between the marker boxes and the board.
constexpr point idle_point{board_x + board_width / 2, board_y - cell_size / 8};

// The speed button with the digit standing over its top edge.
constexpr region speed_look_area{speed_button_at.x, speed_digit_at.y, speed_button_sprite.w,
                                 speed_button_at.y + speed_button_sprite.h - speed_digit_at.y};
// "1" to "5", a click taking the next one round.
constexpr int speed_settings = 5;
constexpr point speed_button_middle{speed_zone.x + speed_zone.w / 2, speed_zone.y + speed_zone.h / 2};

// The fixed parts of the game screen: goal frame, speed button and label.
testing::AssertionResult shows_game_screen(const image &picture);

// The markers of levels 1..level-1 reached, the marker of `level` lit, the
// rest untouched, and the level number centred where it belongs.
testing::AssertionResult shows_level_banner(const image &picture, int level);

// The remaining count shows exactly when a cell is wrong, and one number
// always looks the same: `looks` remembers each number's look.
testing::AssertionResult shows_true_count(const image &picture,
                                          std::map<int, std::vector<rgb>> &looks);

// The pointer moved away from the speed button, waits for its digit to be
// unlit and to stand still, and hands back that picture.
testing::AssertionResult wait_for_unlit_speed(session &s, image &seen);

// The curtain has covered the title's "DALEJ": a click now goes to the
// rules page's own.
bool continue_frame_gone(const image &picture);

// The title picture is shown: it has no black pixel, and before it the
// window is black.
bool title_shown(const image &picture);

// The level-complete screen's green pulse is running.
bool pulsing(const image &picture);

// --- line moves, as support/line_move.h says they go -----------------------------

// A line whose first five positions under `m` all look different, so that
// the number of cells it moved can be told; -1 when there is none.
int distinct_line(const board_colours &b, line_move m);

// How many cells (0..4) `line` moved the way of `m` from `before` to
// `after`, with the rest of the board unchanged; -1 when that is not so.
int cells_moved(const board_colours &before, const board_colours &after, line_move m, int line);

// A drag as a hand makes it: small steps with a pause between, as the game
// takes the press where it first sees the button down. 28 px in all: past
// the threshold even if the press is seen a step late, and still inside the cell.
constexpr int drag_step_px = 4;
constexpr int drag_steps = 7;
constexpr std::chrono::milliseconds drag_step_pause{10};

// Presses on the line's middle cell, moves past the drag threshold in small
// steps, holds the button for `hold` and lets it go.
testing::AssertionResult drag_line(session &s, line_move m, int line, std::chrono::milliseconds hold);
