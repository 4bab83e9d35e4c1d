// SPDX-License-Identifier: MIT
#include "timing.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include "game_screen.h"
#include "input.h"
#include "platform/clock.h"
#include "time_limits.h"
#include "x_pointer.h"

namespace
{
constexpr rgb light_line{155, 150, 150};
constexpr int probe_x = 11;  // an odd column: the band's stripes fall on even ones

struct sample
{
    double t, value;
};

// The slope of a least-squares line through the samples, in value per second.
double slope(const std::vector<sample> &samples)
{
    double st = 0, sv = 0, stt = 0, stv = 0;
    for (const sample &p : samples) {
        st += p.t;
        sv += p.value;
        stt += p.t * p.t;
        stv += p.t * p.value;
    }
    const double n = static_cast<double>(samples.size());
    return (n * stv - st * sv) / (n * stt - st * st);
}

// How far (0..79 pixels) row 0 has moved right since `before`, read off
// its pixels; -1 when no offset fits.
int row_offset(const image &before, const image &now)
{
    for (int k = 0; k < cell_size; ++k) {
        bool fits = true;
        for (int x = 0; x < board_width && fits; ++x)
            fits = same_colour(now.pixels[x], before.pixels[(x - k + board_width) % board_width]);
        if (fits)
            return k;
    }
    return -1;
}

// Drags row 0 one cell to the right and times the animation by the rate at
// which its pixels travel, against one pixel per `speed` ticks.
double time_shift(session &s, int speed)
{
    const region row{board_x, board_y + cell_size / 3, board_width, 1};
    const image before = grab_window(*s.display, s.window, row);
    const int y = cell_y(0) + cell_size / 2;
    pointer_to(s, {board_x + 30, y});
    left_button(s, true);
    for (int k = 1; k <= drag_steps; ++k) {
        std::this_thread::sleep_for(drag_step_pause);
        pointer_to(s, {board_x + 30 + k * drag_step_px, y});
    }
    // The line moves while the button is held past the threshold: a pass
    // must see the pointer there before the release, as a hand gives it.
    // The row is watched from then on: at "1" a third of the shift is over
    // by the release.
    const auto start = clock_type::now();
    bool released = false;

    std::vector<sample> samples;
    int last = 0;
    while (seconds_since(start) < 5) {
        if (!released && clock_type::now() - start >= std::chrono::milliseconds(50)) {
            left_button(s, false);
            released = true;
        }
        const image now = grab_window(*s.display, s.window, row);
        const int k = row_offset(before, now);
        if (k > last)
            samples.push_back({seconds_since(start), static_cast<double>(k)});
        if (k >= 0)
            last = std::max(last, k);
        if (last > 0 && k == 0)
            break;  // a whole cell: the same look as before, one tile on
    }
    if (!released)
        left_button(s, false);
    if (samples.size() < 5)
        return -1;
    return (static_cast<double>(ticks_per_second) / speed) / slope(samples);
}

// The CPU ticks of a group; a process gone since `before` counts as it stood then.
long group_ticks(const std::vector<pid_t> &group, const std::vector<long> &before, std::vector<long> &now)
{
    now.clear();
    long sum = 0;
    for (size_t k = 0; k < group.size(); ++k) {
        const long t = cpu_ticks(group[k]);
        now.push_back(t >= 0 ? t : before.empty() ? 0 : before[k]);
        sum += now.back();
    }
    return sum;
}
}  // namespace

double seconds_since(clock_type::time_point t)
{
    return std::chrono::duration<double>(clock_type::now() - t).count();
}

// Follows a curtain's light line down the probe column; the rate at which
// it moves, against one row per step delay, gives the curtain's slowness.
// Timing the line's progress rather than its ends makes the figure immune
// to how late each look at the screen comes back.
double time_curtain(session &s, int delay_ms)
{
    const region column{probe_x, 0, 1, screen_height};
    const auto start = clock_type::now();
    std::vector<sample> samples;
    int last_row = -1;
    while (seconds_since(start) < 30 && last_row < screen_height - 40) {
        const image strip = grab_window(*s.display, s.window, column);
        for (int y = screen_height - 2; y >= 0; --y)
            if (looks_like(pixel_at(strip, probe_x, y), light_line) &&
                !looks_like(pixel_at(strip, probe_x, y + 1), light_line)) {
                if (y >= 40 && y > last_row)
                    samples.push_back({seconds_since(start), static_cast<double>(y)});
                last_row = std::max(last_row, y);
                break;
            }
    }
    if (samples.size() < 10)
        return -1;
    return (1000.0 / delay_ms) / slope(samples);
}

double median_shift(session &s, int speed)
{
    std::vector<double> ratios;
    for (int n = 0; n < 5; ++n) {
        ratios.push_back(time_shift(s, speed));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() / 2];
}

void speed_up_to_fastest(session &s)
{
    // S steps the speed as a click on SPEED does.
    for (int step = 1; step < speed_settings; ++step) {
        fake_key(s, "s", true);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        fake_key(s, "s", false);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

long cpu_ticks(pid_t pid)
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const size_t name_end = text.rfind(')');
    if (name_end == std::string::npos)
        return -1;  // gone
    std::istringstream fields(text.substr(name_end + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int n = 3; fields >> field; ++n) {
        if (n == 14)
            utime = std::stol(field);
        if (n == 15) {
            stime = std::stol(field);
            break;
        }
    }
    return utime + stime;
}

long peak_rss_kb(pid_t pid)
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(f, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

std::vector<double> idle_cpu_of(const std::vector<std::vector<pid_t>> &groups)
{
    constexpr auto sample_time = std::chrono::seconds(10);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    std::vector<std::vector<double>> samples(groups.size());
    for (int n = 0; n < 3; ++n) {
        std::vector<std::vector<long>> before(groups.size()), after(groups.size());
        std::vector<long> sums(groups.size());
        for (size_t g = 0; g < groups.size(); ++g)
            sums[g] = group_ticks(groups[g], {}, before[g]);
        std::this_thread::sleep_for(sample_time);
        for (size_t g = 0; g < groups.size(); ++g)
            samples[g].push_back(100.0 * (group_ticks(groups[g], before[g], after[g]) - sums[g]) /
                                 sysconf(_SC_CLK_TCK) / std::chrono::duration<double>(sample_time).count());
    }
    std::vector<double> medians;
    for (std::vector<double> &s : samples) {
        std::sort(s.begin(), s.end());
        medians.push_back(s[1]);
    }
    return medians;
}

double idle_cpu_of(pid_t pid)
{
    return idle_cpu_of({{pid}})[0];
}

double wait_for_window(const x_display &x, const std::string &title, clock_type::time_point started,
                       x_window &found, std::chrono::milliseconds limit)
{
    while (clock_type::now() - started < limit) {
        if (const auto w = find_window(x, title)) {
            found = *w;
            return seconds_since(started);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return -1;
}

std::string cell(double value, const char *format, double goal)
{
    if (value == not_measured)
        return "–";
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return goal > 0 ? std::string(text) + (value <= goal ? " ✓" : " ✗") : text;
}
