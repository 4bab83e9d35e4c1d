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

// Follows a curtain's light line down the probe column and returns the
// time per step against the step delay, from the rows it passed.
double time_curtain(session &s, int delay_ms)
{
    const region column{probe_x, 0, 1, screen_height};
    int first_row = -1, last_row = -1;
    clock_type::time_point first_seen{}, last_seen{};
    const auto deadline = clock_type::now() + std::chrono::seconds(30);
    while (clock_type::now() < deadline) {
        const image strip = grab_window(*s.display, s.window, column);
        int row = -1;
        for (int y = 0; y < screen_height; ++y)
            if (looks_like(pixel_at(strip, probe_x, y), light_line) &&
                (y + 1 >= screen_height || !looks_like(pixel_at(strip, probe_x, y + 1), light_line)))
                row = y;
        if (row >= 0) {
            if (first_row < 0 && row < 60) {
                first_row = row;
                first_seen = clock_type::now();
            }
            if (first_row >= 0 && row > last_row) {
                last_row = row;
                last_seen = clock_type::now();
            }
        }
        if (last_row >= screen_height - 10)
            break;
    }
    if (first_row < 0 || last_row <= first_row + 100)
        return -1;
    const double took = std::chrono::duration<double>(last_seen - first_seen).count();
    return took / ((last_row - first_row) * delay_ms / 1000.0);
}

// Drags row 0 one cell to the right and times the animation between its
// first and its last visible change: 79 of its 80 steps.
double time_shift(session &s, int speed)
{
    const region row{board_x, board_y + 3, board_width, 1};
    const image before = grab_window(*s.display, s.window, row);
    const int y = cell_y(0) + cell_size / 2;
    move_to(s, {board_x + 30, y});
    press_left_button(*s.display);
    move_to(s, {board_x + 42, y});
    move_to(s, {board_x + 52, y});
    release_left_button(*s.display);

    clock_type::time_point first{}, last{};
    bool changed = false;
    std::vector<rgb> previous = before.pixels;
    const auto deadline = clock_type::now() + std::chrono::seconds(5);
    while (clock_type::now() < deadline) {
        const image now = grab_window(*s.display, s.window, row);
        if (!same_colours(now.pixels, previous)) {
            last = clock_type::now();
            if (!changed)
                first = last;
            changed = true;
            previous = now.pixels;
        } else if (changed && seconds_since(last) > 0.3) {
            break;
        }
    }
    if (!changed)
        return -1;
    const double ideal = 79.0 * speed / ticks_per_second;
    return std::chrono::duration<double>(last - first).count() / ideal;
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
    const auto started = clock_type::now();
    ASSERT_TRUE(start_session(s, depth));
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
