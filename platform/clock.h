// The animation clock: 600 ticks a second.
#pragma once

#include <atomic>

// Raised 600 times a second by tick_handler; the shifts, the curtain and the
// finale's crossing read it and set it back to 0.
extern std::atomic<int> tick_counter;
constexpr int ticks_per_second = 600;

void tick_handler();

// Has the graphics library's timer call tick_handler 600 times a second.
void start_clock();

// Sleeps until tick_handler next raises tick_counter. Loops paced by the
// clock wait here instead of spinning: a spinning main thread starves the
// timer thread, whose ticks then arrive late and in bursts.
void wait_for_tick();
