// SPDX-License-Identifier: MIT
// The Windows game under Wine against the Linux game, measured alike in one
// run: start-up to window (with Wine's prefix made, and a first start that
// makes it), both curtains and the shifts at "1" and "5" against their ideal
// on the game's clock, CPU while idle on a board (the game, the game with
// wineserver and Wine's helper processes, the X server), at 1 x, 2 x and
// 3 x on a 24-bit display; and the size of each build's download. Both games
// run under the same window manager, as the Windows game needs one.
//
// Not a test: run it with bench/windows.sh, which builds what it needs and
// says where the Windows game and the downloads are.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "game_screen.h"
#include "input.h"
#include "session.h"
#include "timing.h"

namespace fs = std::filesystem;

namespace
{
const char game_title[] = "Kesmora v 1.0";
constexpr int depth = 24;  // as desktops are
constexpr screen_size bench_screen{3840, 2160};  // room for the window at 3 x
constexpr int starts_measured = 3;
// A first start makes Wine's prefix, about ten seconds on a quiet machine.
constexpr auto first_start_limit = std::chrono::seconds(90);
constexpr auto exit_wait = std::chrono::seconds(30);
// Wine's server stays three seconds after its last program by default.
constexpr auto wine_leave_limit = std::chrono::seconds(15);

enum class build { linux_game, windows_game };

struct figures
{
    double window_up = not_measured;        // s, Wine's prefix made
    double first_window_up = not_measured;  // s, the prefix made on the way
    double rules_curtain = not_measured;    // ratios to the ideal
    double level_curtain = not_measured;
    double shift_1 = not_measured;
    double shift_5 = not_measured;
    double idle_cpu = not_measured;         // %, the game's own process
    double idle_tree_cpu = not_measured;    // %, with wineserver and Wine's helpers
    double server_idle_cpu = not_measured;  // %, the X server
    double download_mb = not_measured;      // the zip, or the Debian package
    double installer_mb = not_measured;     // the installer, or the Debian package
};

// Keyed by the build and the scale (0: figures of no scale).
std::map<std::pair<build, int>, figures> measured;

// What bench/windows.sh passes on; empty when unset.
std::string environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

testing::AssertionResult windows_game_named()
{
    if (!environment("BENCH_WINDOWS_GAME").empty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "BENCH_WINDOWS_GAME names no kesmora.exe";
}

// The harness runs whichever game these name (see game_run.cpp).
void use_linux_game()
{
    unsetenv("KESMORA_GAME");
    unsetenv("KESMORA_WRAPPER");
    unsetenv("KESMORA_WINE_FOLDER");
    unsetenv("KESMORA_WINE_FIRST_START");
}

// The tests' own way: tests/windows/wine_game.sh in a folder whose prefix
// is made once and kept.
void use_windows_game(const std::string &wine_folder)
{
    setenv("KESMORA_GAME", environment("BENCH_WINDOWS_GAME").c_str(), 1);
    setenv("KESMORA_WRAPPER", BENCH_WINE_GAME, 1);
    setenv("KESMORA_WINE_FOLDER", wine_folder.c_str(), 1);
    unsetenv("KESMORA_WINE_FIRST_START");
}

// A player's first start: Wine itself makes the prefix on the way to the game.
void use_windows_game_first_start(const std::string &wine_folder)
{
    use_windows_game(wine_folder);
    setenv("KESMORA_WINE_FIRST_START", "1", 1);
}

void use(build b, const std::string &wine_folder)
{
    if (b == build::windows_game)
        use_windows_game(wine_folder);
    else
        use_linux_game();
}

// A folder for Wine, made now, named without links: Wine's processes are
// told apart by the prefix in their environment, as wine_folder.sh spells it.
// Open to every user: the wrapper may run Wine as another user than the bench.
std::string wine_folder(const std::string &name)
{
    const fs::path folder = fs::path(BENCH_WINE_FOLDERS) / name;
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::all);
    return fs::canonical(folder).string();
}

// The processes running in a Wine prefix: the game, wineserver, and the
// helpers it starts (services, winedevice, plugplay, explorer, ...).
std::vector<pid_t> wine_processes(const std::string &folder)
{
    const std::string mark = "WINEPREFIX=" + folder + "/prefix";
    std::vector<pid_t> found;
    std::error_code failed;
    for (const fs::directory_entry &entry : fs::directory_iterator("/proc", failed)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream environment(entry.path() / "environ", std::ios::binary);
        for (std::string variable; std::getline(environment, variable, '\0');)
            if (variable == mark) {
                found.push_back(std::stoi(name));
                break;
            }
    }
    return found;
}

// Each Windows start begins with no Wine running in its prefix, as a
// player's does: its server outlives the game by some seconds.
void wait_for_wine_to_leave(const std::string &folder)
{
    const auto start = clock_type::now();
    while (!wine_processes(folder).empty()) {
        if (clock_type::now() - start > wine_leave_limit) {
            for (pid_t pid : wine_processes(folder))
                kill(pid, SIGKILL);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// One start to the game's window and a close request; the seconds from the
// process's start to its window mapped.
double time_start(const std::string &folder)
{
    session s;
    s.screen = bench_screen;
    s.window_manager = true;
    const testing::AssertionResult started = start_session(s, depth, {}, folder);
    EXPECT_TRUE(started);
    if (!started)
        return not_measured;
    const double up = wait_for_window(*s.display, game_title, s.game->spawned_at, s.window, first_start_limit);
    if (up <= 0) {
        ADD_FAILURE() << "no window titled \"" << game_title << "\" in " << first_start_limit.count() << " s";
        return not_measured;
    }
    request_close(*s.display, s.window);
    EXPECT_TRUE(expect_clean_exit(s, exit_wait));
    return up;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() || v[v.size() / 2] <= 0 ? not_measured : v[v.size() / 2];
}

// The first start settles the file cache (and makes the kept prefix once);
// the median of the next three is the figure.
double median_start(build b, const std::string &wine)
{
    use(b, wine);
    std::vector<double> times;
    for (int n = 0; n <= starts_measured; ++n) {
        const double up = time_start(test_folder() + "/start" + std::to_string(n));
        if (b == build::windows_game)
            wait_for_wine_to_leave(wine);
        if (n > 0)
            times.push_back(up);
    }
    return median(times);
}

TEST(Start, to_window)
{
    ASSERT_TRUE(windows_game_named());
    const std::string kept = wine_folder("kept");
    measured[{build::linux_game, 0}].window_up = median_start(build::linux_game, kept);
    measured[{build::windows_game, 0}].window_up = median_start(build::windows_game, kept);
    std::vector<double> first;
    for (int n = 0; n < starts_measured; ++n) {
        const std::string folder = wine_folder("first" + std::to_string(n));
        fs::remove_all(folder / fs::path("prefix"));  // left by a run cut short
        use_windows_game_first_start(folder);
        first.push_back(time_start(test_folder() + "/first" + std::to_string(n)));
        wait_for_wine_to_leave(folder);
        fs::remove_all(folder);  // some 700 MB
    }
    measured[{build::windows_game, 0}].first_window_up = median(first);
    // The Linux game has no prefix: its start is the same either way.
    measured[{build::linux_game, 0}].first_window_up = measured[{build::linux_game, 0}].window_up;
    use_linux_game();
}

struct bench_case
{
    build game;
    int scale;
};

class OnABoard : public ::testing::TestWithParam<bench_case>
{
};

TEST_P(OnABoard, curtains_shifts_idle)
{
    const bench_case c = GetParam();
    if (c.game == build::windows_game) {
        ASSERT_TRUE(windows_game_named());
    }
    const std::string wine = wine_folder("kept");
    use(c.game, wine);
    session s;
    s.screen = bench_screen;
    s.scale = c.scale;
    s.window_manager = true;
    game_setup setup;
    setup.arguments = {"--scale", std::to_string(c.scale)};
    ASSERT_TRUE(start_session(s, depth, setup));
    ASSERT_TRUE(find_game_window(s, first_start_limit));
    figures &f = measured[{c.game, c.scale}];
    image seen;
    ASSERT_TRUE(press_continue(s, seen));
    f.rules_curtain = time_curtain(s, 1);
    ASSERT_TRUE(press_continue(s, seen));
    f.level_curtain = time_curtain(s, 5);
    ASSERT_TRUE(wait_for_still_board(s, seen));
    f.shift_1 = median_shift(s, 1);
    speed_up_to_fastest(s);
    f.shift_5 = median_shift(s, 5);
    ASSERT_TRUE(move_to(s, idle_point));
    save_shot(s, grab(s), "idle on the board");
    const std::vector<pid_t> tree = c.game == build::windows_game ? wine_processes(wine) : std::vector{s.game->pid};
    const std::vector<double> cpu = idle_cpu_of({{s.game->pid}, tree, {s.display->server}});
    f.idle_cpu = cpu[0];
    f.idle_tree_cpu = cpu[1];
    f.server_idle_cpu = cpu[2];
    hold_key(*s.display, "Escape");
    EXPECT_TRUE(expect_clean_exit(s, exit_wait));
    if (c.game == build::windows_game)
        wait_for_wine_to_leave(wine);
    use_linux_game();
}

// Each scale's Linux game just before its Windows one, so that both meet
// much the same load from the rest of the machine.
INSTANTIATE_TEST_SUITE_P(BuildAndScale, OnABoard,
                         ::testing::Values(bench_case{build::linux_game, 1}, bench_case{build::windows_game, 1},
                                           bench_case{build::linux_game, 2}, bench_case{build::windows_game, 2},
                                           bench_case{build::linux_game, 3}, bench_case{build::windows_game, 3}),
                         [](const ::testing::TestParamInfo<bench_case> &i) {
                             return std::string(i.param.game == build::windows_game ? "windows_" : "linux_") +
                                    std::to_string(i.param.scale) + "x";
                         });

double megabytes_of(const char *variable)
{
    struct stat st;
    const std::string path = environment(variable);
    return !path.empty() && stat(path.c_str(), &st) == 0 ? st.st_size / 1e6 : not_measured;
}

TEST(Download, sizes)
{
    figures &on_windows = measured[{build::windows_game, 0}];
    figures &on_linux = measured[{build::linux_game, 0}];
    on_windows.download_mb = megabytes_of("BENCH_PORTABLE_ZIP");
    on_windows.installer_mb = megabytes_of("BENCH_INSTALLER");
    on_linux.download_mb = on_linux.installer_mb = megabytes_of("BENCH_DEBIAN_PACKAGE");
    EXPECT_NE(on_windows.download_mb, not_measured) << "BENCH_PORTABLE_ZIP names no file";
    EXPECT_NE(on_windows.installer_mb, not_measured) << "BENCH_INSTALLER names no file";
    EXPECT_NE(on_linux.download_mb, not_measured) << "BENCH_DEBIAN_PACKAGE names no file";
}

struct table_row
{
    const char *name;
    const char *format;
    double figures::*field;
    double goal;  // the Linux game's, where one applies to both; 0: none
};

constexpr table_row start_rows[] = {
    {"start to window, Wine's prefix made", "%.2f s", &figures::window_up, 0},
    {"start to window, the first: Wine makes its prefix", "%.2f s", &figures::first_window_up, 0},
};

constexpr table_row scaled_rows[] = {
    {"rules curtain / ideal", "%.3f", &figures::rules_curtain, 1.55},
    {"level curtain / ideal", "%.3f", &figures::level_curtain, 1.12},
    {"shift at \"1\" / ideal", "%.3f", &figures::shift_1, 1.05},
    {"shift at \"5\" / ideal", "%.3f", &figures::shift_5, 1.03},
    {"CPU while idle: the game", "%.1f %%", &figures::idle_cpu, 2.5},
    {"CPU while idle: the game, wineserver and Wine's helpers", "%.1f %%", &figures::idle_tree_cpu, 0},
    {"CPU while idle: the X server", "%.1f %%", &figures::server_idle_cpu, 0},
};

constexpr table_row download_rows[] = {
    {"download: the portable zip (Linux: the .deb)", "%.2f MB", &figures::download_mb, 0},
    {"download: the installer (Linux: the .deb)", "%.2f MB", &figures::installer_mb, 0},
};

class print_table : public ::testing::Environment
{
    void TearDown() override
    {
        auto of = [](build b, int scale) {
            const auto found = measured.find({b, scale});
            return found == measured.end() ? figures{} : found->second;
        };
        auto print = [&](const table_row &r, int scale, const std::string &name) {
            const double l = of(build::linux_game, scale).*r.field, w = of(build::windows_game, scale).*r.field;
            const double ratio = l > 0 && w >= 0 ? w / l : not_measured;
            char goal[32] = "–";
            if (r.goal > 0)
                std::snprintf(goal, sizeof goal, "≤ %g", r.goal);
            std::printf("| %s | %s | %s | %s | %s |\n", name.c_str(), goal, cell(l, r.format, r.goal).c_str(),
                        cell(w, r.format, r.goal).c_str(), cell(ratio, "%.2f").c_str());
        };
        std::printf("\n| figure (%d-bit display) | Linux goal | Linux | Windows under Wine | Wine ÷ Linux |\n"
                    "|---|---|---|---|---|\n",
                    depth);
        for (const table_row &r : start_rows)
            print(r, 0, r.name);
        for (int scale = 1; scale <= 3; ++scale)
            for (const table_row &r : scaled_rows)
                print(r, scale, std::string(r.name) + ", " + std::to_string(scale) + " x");
        for (const table_row &r : download_rows)
            print(r, 0, r.name);
        std::fflush(stdout);
    }
};

const auto *const table = ::testing::AddGlobalTestEnvironment(new print_table);
}  // namespace
