// The automatic player: plays the real game from its screenshots alone.
// It reads the board and the goal thumbnail at their sample points, solves,
// and makes every move as a real drag, checking after each one that the
// board changed as the move says.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game_screen.h"
#include "session.h"
#include "solver.h"

// --- pointer events sent straight through the test's X connection ----------------
// A separate xdotool process per event costs up to a few hundred ms on a busy
// machine: too slow to let go of a drag while its shift is running.

testing::AssertionResult pointer_to(session &s, point at);
void left_button(session &s, bool down);

// --- what the screen must show ----------------------------------------------------

// One pixel the game draws and its colour.
struct drawn_pixel
{
    point at;
    rgb colour;
};
using look = std::vector<drawn_pixel>;

// Text and sprites drawn here the way the game draws them, on a bitmap of
// our own, from the same data files.
look text_look(const char *font_file, point at, rgb colour, const std::string &text);
look sprite_look(const region &sprite, point at);

// Every pixel of `expected` shows its colour in `picture`.
testing::AssertionResult shows_look(const image &picture, const look &expected, const std::string &what);

// The speed digit that the button shows, unlit.
look speed_digit_look(int speed);

// The level-complete screen's green pulse is running.
bool pulsing(const image &picture);

// "data.txt" holds the level scaled, and one line end (LF or CR LF).
testing::AssertionResult holds_level(const std::string &path, int level);

// --- tiles ----------------------------------------------------------------------------

// Each colour's tile as the dealt board shows it: 80 x 80 pixels.
using tile_looks = std::vector<std::pair<rgb, std::vector<rgb>>>;

// Every cell of one colour must look alike, or there is nothing to learn.
testing::AssertionResult learn_tile_looks(const image &dealt, tile_looks &looks);

// Cells whose 80 x 80 pixels are not the whole tile of their sample colour.
std::vector<int> broken_cells(const image &picture, const tile_looks &looks);

// The two boards hold each colour equally often.
bool same_colour_counts(const board_colours &a, const board_colours &b);

// The colours as the solver's numbers, in the order the goal shows them;
// the board must hold the goal's colours (same_colour_counts).
void number_colours(const board_colours &board, const board_colours &goal, solver::board &from,
                    solver::board &to);

// --- playing --------------------------------------------------------------------------

// What one level cost.
struct level_log
{
    int level = 0;
    int planned = 0;  // moves of the first solution
    int drags = 0;
    int missed = 0;   // drags that moved nothing
    int repeated = 0; // drags that moved their line more than once
    double seconds = 0;
};

std::string describe(const level_log &log);

// One drag of `m`, let go as soon as its line starts moving, and the board
// read again once the line stands whole. `cells` is how many cells the line
// moved (-1: the board changed otherwise); `after` the picture then.
testing::AssertionResult drag_move(session &s, const tile_looks &looks, solver::move m, const image &before,
                                   int &cells, image &after);

// Waits for level `level`'s banner, its goal board, the deal and a still board.
testing::AssertionResult wait_for_deal(session &s, int level, image &dealt);

// Solves the dealt level, move by move.
testing::AssertionResult solve_level(session &s, const image &dealt, level_log &log);

// Waits for the level-complete pulse, clicks it away and checks that the
// next level was saved.
testing::AssertionResult finish_level(session &s, int level);

// Five clicks on the speed button: "2" ... "5", then "1" again.
testing::AssertionResult check_speed_cycle(session &s);
