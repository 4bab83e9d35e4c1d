// SPDX-License-Identifier: MIT
// The automatic player: plays the real game from its screenshots alone.
// It reads the board and the goal thumbnail at their sample points, solves,
// and makes every move as a real drag, checking after each one that the
// board changed as the move says.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expected_look.h"
#include "game_screen.h"
#include "progress_file.h"
#include "session.h"
#include "solver.h"
#include "tile_colours.h"
#include "x_pointer.h"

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
testing::AssertionResult drag_move(session &s, const tile_looks &looks, move m, const image &before, int &cells,
                                   image &after);

// Waits for level `level`'s banner, its goal board, the deal and a still board.
testing::AssertionResult wait_for_deal(session &s, int level, image &dealt);

// The solver's moves from the board shown to the goal shown, cut where the
// board first equals the goal: the game ends the level there.
testing::AssertionResult plan_moves(session &s, const image &picture, std::vector<move> &plan);

// Solves the dealt level, move by move.
testing::AssertionResult solve_level(session &s, const image &dealt, level_log &log);

// Plays the dealt level until one move of the solver's is left: `last`,
// with the picture then in `now`. A level dealt one slide from its goal is
// left as it is.
testing::AssertionResult play_to_last_move(session &s, const image &dealt, move &last, image &now);

// From a level's curtain to its complete screen's pulse: a level dealt
// solved shows it at once, any other is solved first.
testing::AssertionResult play_to_level_complete(session &s);

// Waits for the level-complete pulse, clicks it away and checks that the
// next level was saved.
testing::AssertionResult finish_level(session &s, int level);

// Five clicks on the speed button: "2" ... "5", then "1" again.
testing::AssertionResult check_speed_cycle(session &s);
