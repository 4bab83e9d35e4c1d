// SPDX-License-Identifier: MIT
// The game playing to a real sound server (a private PulseAudio whose null
// sink is recorded, sound_server.h): a slide's click is one voice, as loud
// at speed 5 as at 1 and far from full scale; and a server killed under the
// game costs it no processor time and gives its sound back once restarted.
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

#include "game_screen.h"
#include "sound_server.h"
#include "time_limits.h"

namespace
{
using namespace std::chrono_literals;

constexpr double click_peak_db = -10.7;  // one voice of the click at full volume
constexpr double click_peak_tolerance_db = 1.5;
constexpr double clipping_db = -1.0;
constexpr double heard_level = 0.01;  // -40 dBFS
constexpr auto click_quiet_gap = 100ms;  // a click's voices start within it; slides are 133 ms apart
constexpr int slid_row = 2;
constexpr auto slide_hold = 60ms;  // one slide, not a held drag
constexpr auto listen_after = 1500ms;  // a slide at speed 5 takes 0.67 s
constexpr auto settle = 500ms;
constexpr auto cpu_span = 3s;
constexpr double board_cpu_percent = 2.5;
constexpr auto sound_back_limit = 3s;
constexpr auto click_every = 400ms;

double decibels(double amplitude)
{
    return 20 * std::log10(std::max(amplitude, 1e-9));
}

// Sounds that begin after at least `gap` below the heard level.
int onsets(const sound &heard, std::chrono::milliseconds gap)
{
    const long gap_frames = static_cast<long>(gap.count()) * heard.rate / 1000;
    long quiet = gap_frames;
    int count = 0;
    for (std::size_t f = 0; f + 1 < heard.samples.size() / heard.channels; ++f) {
        bool loud = false;
        for (int c = 0; c < heard.channels; ++c)
            loud |= std::fabs(heard.samples[f * heard.channels + c]) > heard_level;
        if (loud && quiet >= gap_frames)
            ++count;
        quiet = loud ? 0 : quiet + 1;
    }
    return count;
}

// The first moment the recording is heard, in seconds; -1 if never.
double first_heard(const sound &heard)
{
    for (std::size_t k = 0; k < heard.samples.size(); ++k)
        if (std::fabs(heard.samples[k]) > heard_level)
            return static_cast<double>(k / heard.channels) / heard.rate;
    return -1;
}

double cpu_seconds(pid_t pid)
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int n = 3; fields >> field && n <= 15; ++n)
        if (n == 14 || n == 15)
            ticks += std::stol(field);
    return static_cast<double>(ticks) / sysconf(_SC_CLK_TCK);
}

int lines_in(const std::string &text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// A game on its first level, dealt, playing to the server.
testing::AssertionResult start_on_a_board(session &s, const sound_server &p, const std::string &folder)
{
    game_setup setup;
    setup.environment = sound_server_environment(p);
    if (auto r = start_session(s, 16, setup, folder); !r)
        return r;
    if (auto r = find_game_window(s, window_limit); !r)
        return r;
    opening seen;
    if (auto r = play_to_first_level(s, seen); !r)
        return r;
    return move_to(s, idle_point);
}

TEST(sound_server, a_slide_clicks_once_and_never_clips_at_speeds_1_and_5)
{
    const std::string folder = test_folder();
    sound_server p;
    ASSERT_TRUE(start_sound_server(p, folder + "_sound"));
    session s;
    ASSERT_TRUE(start_on_a_board(s, p, folder));

    for (int speed : {1, speed_settings}) {
        if (speed == speed_settings) {
            for (int click = 1; click < speed_settings; ++click)
                ASSERT_TRUE(click_at(s, speed_button_middle));
            std::this_thread::sleep_for(settle);
        }
        image before, after;
        ASSERT_TRUE(wait_for_still_board(s, before));
        ASSERT_TRUE(start_recording(p, "speed_" + std::to_string(speed) + ".raw"));
        std::this_thread::sleep_for(settle);
        ASSERT_TRUE(drag_line(s, line_move::row_right, slid_row, slide_hold));
        std::this_thread::sleep_for(listen_after);
        sound heard;
        ASSERT_TRUE(stop_recording(p, heard));
        ASSERT_TRUE(wait_for_still_board(s, after));
        // A hand's drag may make a second slide before its release.
        const int slides = cells_moved(board_of(before), board_of(after), line_move::row_right, slid_row);
        ASSERT_GE(slides, 1) << "speed " << speed;
        const double peak = decibels(peak_between(heard, 0, 1e9));
        EXPECT_EQ(onsets(heard, click_quiet_gap), slides) << "speed " << speed << ", " << p.recording;
        EXPECT_NEAR(peak, click_peak_db, click_peak_tolerance_db) << "speed " << speed << ", " << p.recording;
        EXPECT_LT(peak, clipping_db) << "speed " << speed;
        std::cout << "speed " << speed << ": click peak " << peak << " dBFS\n";
    }
    hold_key(*s.display, "Escape");
    EXPECT_TRUE(expect_clean_exit(s, exit_limit));
}

TEST(sound_server, killed_on_a_board_costs_nothing_and_the_sound_is_back_once_it_returns)
{
    const std::string folder = test_folder();
    sound_server p;
    ASSERT_TRUE(start_sound_server(p, folder + "_sound"));
    session s;
    ASSERT_TRUE(start_on_a_board(s, p, folder));

    kill_sound_server(p);
    std::this_thread::sleep_for(settle);
    const double cpu_before = cpu_seconds(s.game->pid);
    std::this_thread::sleep_for(cpu_span);
    const double cpu_percent =
        100 * (cpu_seconds(s.game->pid) - cpu_before) / std::chrono::duration<double>(cpu_span).count();
    EXPECT_LE(cpu_percent, board_cpu_percent) << "with the sound server gone";

    ASSERT_TRUE(start_sound_server(p, folder + "_sound"));
    ASSERT_TRUE(start_recording(p, "back.raw"));
    const auto back = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - back < sound_back_limit) {
        ASSERT_TRUE(click_at(s, speed_button_middle));
        std::this_thread::sleep_for(click_every);
    }
    sound heard;
    ASSERT_TRUE(stop_recording(p, heard));
    const double heard_at = first_heard(heard);
    EXPECT_GE(heard_at, 0) << "no click heard in " << p.recording;
    EXPECT_LE(heard_at, std::chrono::duration<double>(sound_back_limit).count());
    EXPECT_LE(lines_in(read_text(s.game->stderr_path)), 1) << read_text(s.game->stderr_path);
    std::cout << "server gone: " << cpu_percent << " % of a core; back: first click heard " << heard_at
              << " s after the restart\n";

    hold_key(*s.display, "Escape");
    EXPECT_TRUE(expect_clean_exit(s, exit_limit));
}
}  // namespace
