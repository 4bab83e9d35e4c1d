// SPDX-License-Identifier: MIT
// How long the end-to-end tests wait for the game, all in one place. None of
// these is a goal (bench/ measures how fast the game is): each is many times
// what the game needs, so that only a game that hangs or never gets there
// fails, even on a machine busy with other work.
#pragma once

#include <chrono>

using namespace std::chrono_literals;

// --- starting and leaving ----------------------------------------------------------

constexpr auto window_limit = 10s;          // from the start to the game's window
constexpr auto crowded_window_limit = 20s;  // the same, with several games starting at once
constexpr auto failure_limit = 20s;         // a start that fails, to its exit
constexpr auto message_limit = 10s;         // a start that fails, to its message window
constexpr auto exit_limit = 15s;            // asked to leave, to the exit
constexpr auto signal_exit_limit = 5s;      // a stop signal: the game leaves at once
// Esc, the close request or a lost display, on any screen: the game leaves at
// once (bench/ times it); left alone, each screen would run on longer, or wait.
constexpr auto leave_limit = 5s;
constexpr auto valgrind_exit_limit = 300s;  // under valgrind the release and the leak check take a while

// --- the opening screens -----------------------------------------------------------

constexpr auto title_picture_limit = 10s;  // from the window to the title picture
constexpr auto first_line_limit = 30s;     // from the window to the title's first line typed
constexpr auto title_limit = 90s;          // ten lines typed out
constexpr auto screen_limit = 20s;         // a curtain, a pause
constexpr auto goal_limit = 40s;           // a level's curtain to its goal board
constexpr auto deal_limit = 20s;           // the goal board to the dealt one

// --- a level -------------------------------------------------------------------------

// The game answers a drag within a pass of its input loop; this is for a
// game kept waiting.
constexpr auto drag_start_limit = 2s;
constexpr auto line_settle_limit = 10s;  // a moving line to whole tiles at rest
constexpr auto board_rest_limit = 20s;   // a board under random input to rest
constexpr auto speed_limit = 5s;         // the speed button to answer the pointer or a click
constexpr auto pulse_limit = 20s;        // the last move to the level-complete pulse
constexpr auto save_limit = 10s;         // the click on that screen to the next level saved

// --- the finale ------------------------------------------------------------------------

// The caption comes at crossing position 80, about 16 s after the finale's
// curtain, and the hint at 140, about 12 s later; a busy machine loses ticks.
constexpr auto caption_limit = 60s;
constexpr auto hint_limit = 60s;
constexpr auto bars_limit = 10s;  // Esc to the closing bars
