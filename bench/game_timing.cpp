// SPDX-License-Identifier: MIT
// How the running game keeps time and how light it is, measured from outside
// in a real window: line shifts at speeds "1" and "5" and both curtains
// against their ideal on the game's clock, start-up to window, CPU while the
// input loop idles and while the level-complete screen waits, peak memory;
// on a 16-bit and a 24-bit display, with the picture at 1 x, 2 x and 3 x,
// and the X server's CPU beside the game's; a speed-1 shift and the level
// curtain through a slow link against a direct one. A peer,
// the puzzle collection's "Sixteen", is measured the same way where a figure
// applies to both, and one table shows them side by side with our goals.
//
// Not a test: run it with ./bench.sh.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "game_screen.h"
#include "input.h"
#include "progress_file.h"
#include "resources/levels.h"
#include "session.h"
#include "timing.h"
#include "time_limits.h"
#include "x_pointer.h"

namespace {

constexpr const char *peer_program = "/usr/games/sgt-sixteen";
constexpr const char *peer_title = "Sixteen";
// The peer's arrows, in its window: a top, right, bottom and left one twice.
constexpr point peer_arrows[] = {{72, 48}, {264, 97}, {168, 289}, {24, 193},
                                 {120, 48}, {264, 145}, {216, 289}, {24, 241}};

struct figures
{
    double window_up = not_measured;  // s
    double peak_rss = not_measured;   // MB
    double rss_less_image = not_measured;  // MB, less the scaled window's own image
    double idle_cpu = not_measured;   // %
    double complete_cpu = not_measured;  // %, the level-complete screen waiting
    double leave_time = not_measured;    // s, from its close request to the exit
    double shift_1 = not_measured;    // ratios to the ideal
    double shift_5 = not_measured;
    double level_curtain = not_measured;
    double rules_curtain = not_measured;
    double server_idle_cpu = not_measured;      // %, the X server while the game idles
    double server_complete_cpu = not_measured;  // %, the X server while level complete waits
    double crossing_cpu = not_measured;  // %, the finale's figure crossing the screen
    double key_slide_ms = not_measured;  // Shift+arrow pressed to its row's first step shown
    double cursor_idle_cpu = not_measured;  // %, idle with the keyboard's cursor shown
    double fullscreen_toggle = not_measured;  // s, F11 pressed to the picture shown fullscreen
};

// Filled by the cases, keyed by who and depth x 10 + scale; printed once all have run.
std::map<std::pair<std::string, int>, figures> measured;

pid_t start_peer(const x_display &x)
{
    const std::string display = "DISPLAY=" + display_name(x);
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        putenv(const_cast<char *>(display.c_str()));
        execl(peer_program, peer_program, static_cast<char *>(nullptr));
        _exit(127);
    }
    return pid;
}

// The game's CPU and, over the same time, the X server's.
std::pair<double, double> idle_cpu_with_server(pid_t game, pid_t server)
{
    const std::vector<double> cpu = idle_cpu_of({{game}, {server}});
    return {cpu[0], cpu[1]};
}

// A screen with room for the window at 3 x.
constexpr screen_size bench_screen{3840, 2160};

// From F11 to the first look of the board in its fullscreen place: the
// window covering the screen (no window manager here), a row of the board
// as it was, at the largest scale, centred.
double time_fullscreen_toggle(session &s)
{
    const region row{board_x, board_y + cell_size / 3, board_width, 1};
    const image before = grab_window(*s.display, s.window, row);
    const int scale = std::min(bench_screen.width / screen_width, bench_screen.height / screen_height);
    const point origin{(bench_screen.width - screen_width * scale) / 2,
                       (bench_screen.height - screen_height * scale) / 2};
    const auto start = clock_type::now();
    fake_key(s, "F11", true);
    fake_key(s, "F11", false);
    while (seconds_since(start) < 5) {
        if (auto w = find_window(*s.display, "Kesmora v 1.0");
            w && w->width == bench_screen.width && w->height == bench_screen.height) {
            w->scale = scale;
            w->origin = origin;
            if (same_colours(grab_window(*s.display, *w, row).pixels, before.pixels))
                return seconds_since(start);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return not_measured;
}

struct bench_case
{
    int depth, scale;
};

int column_of(const bench_case &c)
{
    return c.depth * 10 + c.scale;
}

game_setup scaled_setup(const bench_case &c)
{
    game_setup setup;
    setup.arguments = {"--scale", std::to_string(c.scale)};
    return setup;
}

class GameTiming : public ::testing::TestWithParam<bench_case>
{
};

class PeerFigures : public ::testing::TestWithParam<int>
{
};

TEST_P(GameTiming, Figures)
{
    const bench_case c = GetParam();
    session s;
    std::string why;
    s.folder = test_folder();
    s.display = start_x_display(c.depth, why, bench_screen);
    ASSERT_TRUE(s.display) << why;
    s.game = start_game(*s.display, scaled_setup(c), s.folder, why);
    ASSERT_TRUE(s.game) << why;
    const double window_up = wait_for_window(*s.display, "Kesmora v 1.0", s.game->spawned_at, s.window);
    ASSERT_GT(window_up, 0);
    s.window.scale = c.scale;

    image seen;
    ASSERT_TRUE(press_continue(s, seen));
    const double rules_curtain = time_curtain(s, 1);
    ASSERT_TRUE(press_continue(s, seen));
    const double level_curtain = time_curtain(s, 5);
    ASSERT_TRUE(wait_for_still_board(s, seen));

    const double speed1 = median_shift(s, 1);
    speed_up_to_fastest(s);
    const double speed5 = median_shift(s, 5);

    ASSERT_TRUE(move_to(s, idle_point));
    const auto [idle_cpu, server_idle_cpu] = idle_cpu_with_server(s.game->pid, s.display->server);
    const long rss = peak_rss_kb(s.game->pid);
    const double toggle = time_fullscreen_toggle(s);

    // The level-complete figures come from a case of their own.
    figures &f = measured[{"Kesmora", column_of(c)}];
    const figures level_complete = f;
    // At 1 x the window shows the library's own image; above, an image of its own.
    const double image_mb =
        c.scale == 1 ? 0 : screen_width * c.scale * screen_height * c.scale * (c.depth == 16 ? 2 : 4) / 1048576.0;
    f = {.window_up = window_up,
         .peak_rss = rss / 1024.0,
         .rss_less_image = rss / 1024.0 - image_mb,
         .idle_cpu = idle_cpu,
         .complete_cpu = level_complete.complete_cpu,
         .leave_time = level_complete.leave_time,
         .shift_1 = speed1,
         .shift_5 = speed5,
         .level_curtain = level_curtain,
         .rules_curtain = rules_curtain,
         .server_idle_cpu = server_idle_cpu,
         .server_complete_cpu = level_complete.server_complete_cpu,
         .fullscreen_toggle = toggle};
    hold_key(*s.display, "Escape");
    EXPECT_TRUE(expect_clean_exit(s, exit_limit));
}

// The level-complete screen waiting for a click: a game whose rand() makes
// every shuffle leave the goal as it is, so the first level is solved dealt.
TEST_P(GameTiming, LevelCompleteWait)
{
    const bench_case c = GetParam();
    session s;
    game_setup setup = scaled_setup(c);
    setup.environment = {std::string("LD_PRELOAD=") + E2E_FIXED_RAND, "KESMORA_TEST_RAND="};
    s.screen = bench_screen;
    s.scale = c.scale;
    ASSERT_TRUE(start_session(s, c.depth, setup));
    ASSERT_TRUE(find_game_window(s, std::chrono::seconds(10)));
    image seen;
    ASSERT_TRUE(press_continue(s, seen));
    ASSERT_TRUE(wait_until(s, "the rules page", std::chrono::seconds(20),
                           continue_frame_gone));
    ASSERT_TRUE(press_continue(s, seen));
    ASSERT_TRUE(move_to(s, idle_point));
    auto pulsing = [](const image &p) {
        const rgb c = pixel_at(p, board_x - 1, board_y + cell_size / 2);
        return c.g > 0 && looks_like({c.r, 0, c.b}, {0, 0, 0});
    };
    ASSERT_TRUE(wait_until(s, "the level-complete pulse", std::chrono::seconds(30), pulsing));
    figures &f = measured[{"Kesmora", column_of(c)}];
    std::tie(f.complete_cpu, f.server_complete_cpu) = idle_cpu_with_server(s.game->pid, s.display->server);
    const auto asked = clock_type::now();
    request_close(*s.display, s.window);
    EXPECT_TRUE(expect_clean_exit(s, std::chrono::seconds(20)));
    f.leave_time = seconds_since(asked);
}

// The finale's crossing, 8 s of it after its curtain: the last level dealt
// solved, as above, then a click on its level-complete screen.
TEST_P(GameTiming, FinaleCrossing)
{
    const bench_case c = GetParam();
    session s;
    s.screen = bench_screen;
    s.scale = c.scale;
    game_setup setup = scaled_setup(c);
    setup.progress = progress_text(level_count);
    setup.environment = {std::string("LD_PRELOAD=") + E2E_FIXED_RAND, "KESMORA_TEST_RAND="};
    ASSERT_TRUE(start_session(s, c.depth, setup));
    ASSERT_TRUE(find_game_window(s, std::chrono::seconds(10)));
    image seen;
    ASSERT_TRUE(press_continue(s, seen));
    ASSERT_TRUE(wait_until(s, "the rules page", std::chrono::seconds(20), continue_frame_gone));
    ASSERT_TRUE(press_continue(s, seen));
    ASSERT_TRUE(wait_until(s, "the level-complete pulse", std::chrono::seconds(30), pulsing));
    ASSERT_TRUE(click_at(s, idle_point));
    // The finale's curtain takes 3 s; the crossing's figure is on its way by then.
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const long ticks_before = cpu_ticks(s.game->pid);
    std::this_thread::sleep_for(std::chrono::seconds(8));
    measured[{"Kesmora", column_of(c)}].crossing_cpu =
        100.0 * (cpu_ticks(s.game->pid) - ticks_before) / sysconf(_SC_CLK_TCK) / 8.0;
    save_shot(s, grab(s), "the crossing measured");
    request_close(*s.display, s.window);
    EXPECT_TRUE(expect_clean_exit(s, std::chrono::seconds(20)));
}

// Shift+Right pressed (through XTest, as the test's own connection sends
// it) to the first step of the cursor's row on the screen, in ms; the
// median of five.
double median_key_slide_ms(session &s)
{
    const region row{board_x, cell_y(cursor_start_row) + cell_size / 3, board_width, 1};
    std::vector<double> delays;
    for (int n = 0; n < 5; ++n) {
        image before;
        if (!wait_for_still_board(s, before))
            return not_measured;
        const image line = grab_window(*s.display, s.window, row);
        const auto pressed = clock_type::now();
        fake_key(s, "Shift_L", true);
        fake_key(s, "Right", true);
        while (seconds_since(pressed) < 2 && same_colours(grab_window(*s.display, s.window, row).pixels, line.pixels))
            ;
        delays.push_back(seconds_since(pressed) * 1000);
        fake_key(s, "Right", false);
        fake_key(s, "Shift_L", false);
    }
    std::sort(delays.begin(), delays.end());
    return delays[delays.size() / 2];
}

// Keyboard play: how soon a key's slide starts, and idling with the cursor shown.
TEST_P(GameTiming, KeyboardPlay)
{
    const bench_case c = GetParam();
    session s;
    s.screen = bench_screen;
    s.scale = c.scale;
    ASSERT_TRUE(start_session(s, c.depth, scaled_setup(c)));
    ASSERT_TRUE(find_game_window(s, std::chrono::seconds(10)));
    opening seen;
    ASSERT_TRUE(play_to_first_level(s, seen));
    ASSERT_TRUE(move_to(s, idle_point));
    ASSERT_TRUE(hold_key(*s.display, "Up"));  // shows the cursor
    figures &f = measured[{"Kesmora", column_of(c)}];
    f.key_slide_ms = median_key_slide_ms(s);
    f.cursor_idle_cpu = idle_cpu_of(s.game->pid);
    hold_key(*s.display, "Escape");
    EXPECT_TRUE(expect_clean_exit(s, exit_limit));
}

// The slow link: every chunk held this long each way between game and display.
constexpr int link_delay_ms = 15;

// Starts delay_proxy.py in front of the display's TCP port; `proxy_display`
// is the display number it listens as, -1 when it did not start.
pid_t start_delay_proxy(const x_display &x, int &proxy_display)
{
    proxy_display = -1;
    int out[2];
    if (pipe(out) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);  // not outliving a bench that is stopped
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        const std::string server = std::to_string(x.number), delay = std::to_string(link_delay_ms);
        execl("/usr/bin/python3", "python3", BENCH_DELAY_PROXY, server.c_str(), delay.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    close(out[1]);
    FILE *said = fdopen(out[0], "r");
    if (said && std::fscanf(said, "%d", &proxy_display) != 1)
        proxy_display = -1;
    if (said)
        std::fclose(said);
    return pid;
}

// A started helper process, stopped when it goes out of scope.
struct child_process
{
    pid_t pid = -1;
    ~child_process()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

struct link_times
{
    double level_curtain = not_measured, shift_1 = not_measured;  // ratios to the ideal
};

// A 24-bit display, as desktops are; the game's picture goes through its own
// window at either depth.
constexpr int link_depth = 24;

// How the game reaches its display: the local socket (shared memory for
// pictures), TCP (every picture through the socket), TCP through the proxy.
enum class link_kind { local, tcp, slow };

// The level curtain and a speed-1 shift over one kind of link; the bench's
// own looks at the screen always go through the local socket.
void time_link(link_kind kind, link_times &t)
{
    session s;
    std::string why;
    s.folder = test_folder() + "/link" + std::to_string(static_cast<int>(kind));
    s.display = start_x_display(link_depth, why, {}, true);
    ASSERT_TRUE(s.display) << why;
    game_setup setup;
    child_process proxy;
    int display_number = s.display->number;
    if (kind == link_kind::slow) {
        proxy.pid = start_delay_proxy(*s.display, display_number);
        ASSERT_GE(display_number, 0) << "the delaying proxy did not start";
    }
    if (kind != link_kind::local)
        setup.environment = {"DISPLAY=127.0.0.1:" + std::to_string(display_number)};
    s.game = start_game(*s.display, setup, s.folder, why);
    ASSERT_TRUE(s.game) << why;
    ASSERT_TRUE(find_game_window(s, std::chrono::seconds(60)));
    image seen;
    ASSERT_TRUE(press_continue(s, seen));
    ASSERT_TRUE(wait_until(s, "the rules page", std::chrono::seconds(30), continue_frame_gone));
    ASSERT_TRUE(press_continue(s, seen));
    t.level_curtain = time_curtain(s, 5);
    ASSERT_TRUE(wait_for_still_board(s, seen));
    t.shift_1 = median_shift(s, 1);
    hold_key(*s.display, "Escape");
    EXPECT_TRUE(expect_clean_exit(s, std::chrono::seconds(30)));
}

// Frames sent without waiting for a round trip: a slow link costs latency,
// not time. 24-bit, 1 x. The TCP column shows what the link costs before
// any delay: no shared memory, every picture through the socket.
TEST(SlowLink, ShiftAndCurtain)
{
    link_times local, tcp, slow;
    time_link(link_kind::local, local);
    time_link(link_kind::tcp, tcp);
    time_link(link_kind::slow, slow);
    auto row = [](const char *name, double d, double t, double s, double goal) {
        const double ratio = d > 0 && s > 0 ? s / d : not_measured;
        std::printf("| %s | %s | %s | %s | %s | ≤ %.2f |\n", name, cell(d, "%.3f", 0).c_str(),
                    cell(t, "%.3f", 0).c_str(), cell(s, "%.3f", 0).c_str(), cell(ratio, "%.3f", goal).c_str(), goal);
    };
    std::printf("\n| %d ms each way on the X link, %d-bit 1 x | direct / ideal | TCP / ideal | slow / ideal "
                "| slow ÷ direct | goal |\n|---|---|---|---|---|---|\n",
                link_delay_ms, link_depth);
    row("shift at \"1\"", local.shift_1, tcp.shift_1, slow.shift_1, 1.2);
    row("level curtain", local.level_curtain, tcp.level_curtain, slow.level_curtain, 1.3);
    std::fflush(stdout);
}

// The peer gets the same start, a game of a few moves and the same idle test.
TEST_P(PeerFigures, Figures)
{
    if (access(peer_program, X_OK) != 0)
        GTEST_SKIP() << peer_program << " is not installed";
    std::string why;
    const auto display = start_x_display(GetParam(), why);
    ASSERT_TRUE(display) << why;
    const auto started = clock_type::now();
    const pid_t pid = start_peer(*display);
    ASSERT_GT(pid, 0);
    x_window window;
    const double window_up = wait_for_window(*display, peer_title, started, window);
    if (window_up > 0) {
        for (const point arrow : peer_arrows) {
            move_pointer(*display, window, arrow);
            press_left_button(*display);
            release_left_button(*display);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        move_pointer(*display, window, {window.width / 2, window.height - 10});
        figures f;
        f.window_up = window_up;
        f.idle_cpu = idle_cpu_of(pid);
        f.peak_rss = peak_rss_kb(pid) / 1024.0;
        measured[{"sgt-sixteen", column_of({GetParam(), 1})}] = f;
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    ASSERT_GT(window_up, 0) << "the peer's window never came up";
}

INSTANTIATE_TEST_SUITE_P(DepthAndScale, GameTiming,
                         ::testing::Values(bench_case{16, 1}, bench_case{16, 2}, bench_case{16, 3}, bench_case{24, 1},
                                           bench_case{24, 2}, bench_case{24, 3}),
                         [](const ::testing::TestParamInfo<bench_case> &i) {
                             return std::to_string(i.param.depth) + "_bit_" + std::to_string(i.param.scale) + "x";
                         });
INSTANTIATE_TEST_SUITE_P(Depth, PeerFigures, ::testing::Values(16, 24));

struct table_row
{
    const char *name;
    const char *goal;
    const char *format;
    double figures::*field;
    double goal_16, goal_24;
};

constexpr table_row table_rows[] = {
    {"start to window", "≤ 0.15 s", "%.3f s", &figures::window_up, 0.15, 0.15},
    {"peak RSS, playing", "–", "%.1f MB", &figures::peak_rss, 0, 0},
    {"peak RSS less the scaled window's image", "≤ 30 MB", "%.1f MB", &figures::rss_less_image, 30, 30},
    {"CPU while idle", "≤ 2.5 %", "%.1f %%", &figures::idle_cpu, 2.5, 2.5},
    {"CPU, level complete waiting", "≤ 5 %", "%.1f %%", &figures::complete_cpu, 5, 5},
    {"close request to exit", "≤ 0.5 s", "%.3f s", &figures::leave_time, 0.5, 0.5},
    {"shift at \"1\" / ideal", "≤ 1.05", "%.3f", &figures::shift_1, 1.05, 1.05},
    {"shift at \"5\" / ideal", "≤ 1.03", "%.3f", &figures::shift_5, 1.03, 1.03},
    {"level curtain / ideal", "≤ 1.10 (16) 1.12 (24)", "%.3f", &figures::level_curtain, 1.10, 1.12},
    {"rules curtain / ideal", "≤ 1.30 (16) 1.55 (24)", "%.3f", &figures::rules_curtain, 1.30, 1.55},
    {"CPU, finale crossing", "≤ 5 %", "%.1f %%", &figures::crossing_cpu, 5, 5},
    {"Shift+arrow to the slide's first step", "≤ 16.7 ms", "%.1f ms", &figures::key_slide_ms, 16.7, 16.7},
    {"CPU while idle, cursor shown", "≤ 2.5 %", "%.1f %%", &figures::cursor_idle_cpu, 2.5, 2.5},
    {"F11 to the picture shown fullscreen", "≤ 0.5 s", "%.3f s", &figures::fullscreen_toggle, 0.5, 0.5},
    {"X server CPU while idle", "–", "%.1f %%", &figures::server_idle_cpu, 0, 0},
    {"X server CPU, level complete waiting", "–", "%.1f %%", &figures::server_complete_cpu, 0, 0},
};

class print_table : public ::testing::Environment
{
    void TearDown() override
    {
        const figures none;
        auto of = [&](const char *who, int depth) {
            const auto found = measured.find({who, depth});
            return found == measured.end() ? none : found->second;
        };
        std::printf("\n| figure | goal |");
        for (int depth : {16, 24})
            for (int scale = 1; scale <= 3; ++scale)
                std::printf(" Kesmora %d-bit %d x |", depth, scale);
        std::printf(" sgt-sixteen 16-bit | sgt-sixteen 24-bit |\n|---|---|");
        for (int k = 0; k < 8; ++k)
            std::printf("---|");
        std::printf("\n");
        for (const table_row &r : table_rows) {
            std::printf("| %s | %s |", r.name, r.goal);
            for (int depth : {16, 24})
                for (int scale = 1; scale <= 3; ++scale)
                    std::printf(" %s |", cell(of("Kesmora", column_of({depth, scale})).*r.field, r.format,
                                              depth == 16 ? r.goal_16 : r.goal_24)
                                             .c_str());
            std::printf(" %s | %s |\n", cell(of("sgt-sixteen", column_of({16, 1})).*r.field, r.format, 0).c_str(),
                        cell(of("sgt-sixteen", column_of({24, 1})).*r.field, r.format, 0).c_str());
        }
        std::fflush(stdout);
    }
};

const auto *const table = ::testing::AddGlobalTestEnvironment(new print_table);

}  // namespace
