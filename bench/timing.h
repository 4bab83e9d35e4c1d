// SPDX-License-Identifier: MIT
// The benchmarks' measurements of a running game, from outside: how its
// shifts and curtains keep time against the game's clock, what CPU its
// processes take, when its window comes up. Either build of the game, the
// Linux one or the Windows one under Wine, is measured the same way.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "session.h"
#include "time_limits.h"

using clock_type = std::chrono::steady_clock;

constexpr double not_measured = -1;

double seconds_since(clock_type::time_point t);

// The level curtain (5 ms a row) or the rules curtain (1 ms a row), from its
// start on the screen: its slowness against its ideal; -1 when unseen.
double time_curtain(session &s, int delay_ms);

// The median of five one-cell shifts of row 0 at this speed ("1".."5"),
// each against one pixel per `speed` ticks of the game's clock.
double median_shift(session &s, int speed);

// From "1" to "5", by the S key, a press a step.
void speed_up_to_fastest(session &s);

// A process's CPU time so far, in clock ticks.
long cpu_ticks(pid_t pid);

long peak_rss_kb(pid_t pid);

// The CPU of each group of processes over the same three ten-second
// samples, after a second to settle: the median of each, in % of one core.
// One sample now and then catches a busy moment of the machine.
std::vector<double> idle_cpu_of(const std::vector<std::vector<pid_t>> &groups);

double idle_cpu_of(pid_t pid);

// Seconds from `started` until a window with this title is mapped; -1 if none
// comes within `limit`.
double wait_for_window(const x_display &x, const std::string &title, clock_type::time_point started,
                       x_window &found, std::chrono::milliseconds limit = window_limit);

// A cell of a table: the figure, and against a goal (above 0) a mark for
// whether it meets it; "–" when not measured.
std::string cell(double value, const char *format, double goal = 0);
