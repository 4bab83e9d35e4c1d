// SPDX-License-Identifier: MIT
// One end-to-end test's game: a private display, the running game, its
// window, and the folder where its screenshots and output are kept.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "game_run.h"
#include "image.h"
#include "input.h"
#include "x_display.h"

using namespace std::chrono_literals;

// The game's window title, which the library's message boxes take too.
constexpr char game_title[] = "Kesmora v 1.0";

struct session
{
    std::unique_ptr<x_display> display;
    std::unique_ptr<game_run> game;
    x_window window;
    std::string folder;  // this test's artifacts, under the build tree
    screen_size screen;  // the display's size
    int scale = 1;       // the scale the game's window is awaited at; 0: any size
    bool window_manager = false;  // openbox runs on the display
};

// The artifact folder of the running test.
std::string test_folder();

// Starts a display of the given depth and the game on it, without waiting
// for its window.
testing::AssertionResult start_session(session &s, int depth, const game_setup &setup = {},
                                       const std::string &folder = test_folder());

// Waits for the game's window to appear and remembers it.
testing::AssertionResult find_game_window(session &s, std::chrono::milliseconds limit);

// Waits for the game's window to become w x h, then reads and points at the
// picture at `scale` with its top-left at `origin` in the window.
testing::AssertionResult wait_for_window_size(session &s, int w, int h, int scale, point origin);

// A picture of the whole window.
image grab(const session &s);

// Saves a picture among the test's artifacts and returns its path.
std::string save_shot(const session &s, const image &picture, const std::string &name);

// Polls fresh pictures of the window until `condition` holds. A failure says
// what was awaited, how the game stands and where the last picture is.
testing::AssertionResult wait_until(session &s, const std::string &what,
                                    std::chrono::milliseconds limit,
                                    const std::function<bool(const image &)> &condition,
                                    image *seen = nullptr);

// Waits for the game to end and checks it exited with status 0.
testing::AssertionResult expect_clean_exit(session &s, std::chrono::milliseconds limit);

testing::AssertionResult move_to(session &s, point at);
testing::AssertionResult click_at(session &s, point at);

// --- the board as the screen shows it ------------------------------------------

using board_colours = std::array<rgb, cell_count>;

board_colours board_of(const image &picture);
board_colours goal_of(const image &picture);
bool same_boards(const board_colours &a, const board_colours &b);
// The remaining count is printed (in its colour) in its area.
bool count_shown(const image &picture);
// Board sample points that differ from their goal thumbnail sample points.
int cells_wrong(const image &picture);
// Between a level's curtain and its deal the board shows the goal itself; a
// goal has two colours at least, which a blank screen has not.
bool goal_before_deal(const image &picture);
std::string describe(const board_colours &b);

// --- the way into the game -----------------------------------------------------

// Pictures taken on the way to the first dealt board.
struct opening
{
    image title;  // typing done, "DALEJ" shown
    image rules;  // the rules page with "DALEJ"
    image goal;   // the goal board drawn, before the deal
    image dealt;  // the dealt board with its count
};

// The "DALEJ" button's frame is shown, lit or not.
bool continue_shown(const image &picture);

// Waits for the "DALEJ" button, moves into it and clicks it.
testing::AssertionResult press_continue(session &s, image &before);

// From the title to a dealt level: "DALEJ" twice, the level's curtain, the
// goal board, the deal.
testing::AssertionResult play_to_first_level(session &s, opening &seen);

// A game started, its window found and played to its dealt level.
testing::AssertionResult start_on_first_level(session &s, int depth, opening &seen, const game_setup &setup = {},
                                              const std::string &folder = test_folder());

// Waits until the board and the remaining count stop changing.
testing::AssertionResult wait_for_still_board(session &s, image &seen);

// Waits until two pictures a quarter second apart are alike, and keeps it.
testing::AssertionResult still_picture(session &s, image &seen);
