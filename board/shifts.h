// Line shifts, the animation clock and the speed button.
#pragma once

#include <atomic>

// Raised 600 times a second by tick_handler; the shifts, the curtain and the
// finale's crossing read it and set it back to 0.
extern std::atomic<int> tick_counter;
constexpr int ticks_per_second = 600;

// 0..4, shown as "1".."5"; a step waits speed_level + 1 ticks.
extern int speed_level;

// The row (0..4) or column (0..8) the next shift moves.
extern int shift_line;

void tick_handler();

// Sleeps until tick_handler next raises tick_counter. Loops paced by the
// clock wait here instead of spinning: a spinning main thread starves the
// timer thread, whose ticks then arrive late and in bursts.
void wait_for_tick();

void shift_row_left();
void shift_row_right();
void shift_column_up();
void shift_column_down();

void handle_speed_button();
