// How the running game keeps time and how light it is, measured from outside
// in a real window: line shifts at speeds "1" and "5" and both curtains
// against their ideal on the game's clock, start-up to window, CPU while the
// input loop idles, peak memory. One line of figures per display depth.
//
// Not a test: run it with bench/game_timing.sh, which prints the table.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "board/shifts.h"
#include "game_screen.h"
#include "session.h"

namespace {

using clock_type = std::chrono::steady_clock;

double seconds_since(clock_type::time_point t)
{
    return std::chrono::duration<double>(clock_type::now() - t).count();
}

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
    move_to(s, {board_x + 30, y});
    press_left_button(*s.display);
    move_to(s, {board_x + 42, y});
    move_to(s, {board_x + 52, y});
    const auto start = clock_type::now();
    release_left_button(*s.display);

    std::vector<sample> samples;
    int last = 0;
    while (seconds_since(start) < 5) {
        const image now = grab_window(*s.display, s.window, row);
        const int k = row_offset(before, now);
        if (k > last)
            samples.push_back({seconds_since(start), static_cast<double>(k)});
        if (k >= 0)
            last = std::max(last, k);
        if (last > 0 && k == 0)
            break;  // a whole cell: the same look as before, one tile on
    }
    if (samples.size() < 5)
        return -1;
    return (static_cast<double>(ticks_per_second) / speed) / slope(samples);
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

long cpu_ticks(pid_t pid)
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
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

class GameTiming : public ::testing::TestWithParam<int>
{
};

TEST_P(GameTiming, Figures)
{
    const int depth = GetParam();
    session s;
    std::string why;
    s.folder = test_folder();
    s.display = start_x_display(depth, why);
    ASSERT_TRUE(s.display) << why;
    const auto started = clock_type::now();
    s.game = start_game(*s.display, {}, s.folder, why);
    ASSERT_TRUE(s.game) << why;
    double window_up = -1;
    while (seconds_since(started) < 10) {
        if (const auto w = find_window(*s.display, "Kesmora v 1.0")) {
            window_up = seconds_since(started);
            s.window = *w;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_GT(window_up, 0);

    image seen;
    ASSERT_TRUE(press_continue(s, seen));
    const double rules_curtain = time_curtain(s, 1);
    ASSERT_TRUE(press_continue(s, seen));
    const double level_curtain = time_curtain(s, 5);
    ASSERT_TRUE(wait_for_still_board(s, seen));

    const double speed1 = median_shift(s, 1);
    for (int click = 0; click < 4; ++click)
        ASSERT_TRUE(click_at(s, {speed_zone.x + 10, speed_zone.y + 18}));
    const double speed5 = median_shift(s, 5);

    ASSERT_TRUE(move_to(s, idle_point));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const long ticks_before = cpu_ticks(s.game->pid);
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const double idle_cpu = 100.0 * (cpu_ticks(s.game->pid) - ticks_before) / sysconf(_SC_CLK_TCK) / 10.0;
    const long rss = peak_rss_kb(s.game->pid);

    std::printf("| %2d-bit | %6.3f s | %6.1f MB | %5.1f %% | %5.3f | %5.3f | %5.3f | %5.3f |\n", depth, window_up,
                rss / 1024.0, idle_cpu, speed1, speed5, level_curtain, rules_curtain);
    std::fflush(stdout);
    hold_key(*s.display, "Escape");
    EXPECT_TRUE(expect_clean_exit(s, std::chrono::seconds(20)));
}

INSTANTIATE_TEST_SUITE_P(Depth, GameTiming, ::testing::Values(16, 24));

}  // namespace
