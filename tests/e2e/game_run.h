// SPDX-License-Identifier: MIT
// One run of the real game binary in a working directory of its own.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "x_display.h"

// Something other than a file standing at a file's name.
enum class stand_in { fifo, folder, dev_zero_link };

// How the working directory differs from the build's data directory.
struct game_setup
{
    std::optional<std::string> progress;  // the content of "data.txt"
    std::vector<std::string> left_out;    // data files not provided, e.g. "grafika/F16.pcx"
    std::vector<std::pair<std::string, std::string>> replaced;  // data file, content instead
    std::vector<std::string> environment;                       // extra NAME=value
    std::vector<std::pair<std::string, stand_in>> stood_in;     // a name, what stands there
    std::vector<std::string> arguments;                         // the game's options, e.g. "--mute"
    // A folder where an installer put the game: it runs from there, as it
    // stands, instead of from a laid-out copy.
    std::optional<std::string> installed_at;
};

struct game_run
{
    pid_t pid = -1;
    std::chrono::steady_clock::time_point spawned_at;  // just before the fork
    std::string directory;  // the game's working directory
    std::string stdout_path, stderr_path;
    bool finished = false;
    int wait_status = 0;
    long peak_memory_kb = 0;  // the most it ever held, once finished

    game_run() = default;
    game_run(const game_run &) = delete;
    game_run &operator=(const game_run &) = delete;
    ~game_run();  // kills a game that is still running
};

// The game run is the Windows build (KESMORA_GAME names a .exe), under Wine.
bool windows_game();

// Lays out `folder` (emptied first) with the game's data as `setup` says and
// starts the game there on display `x`; null with the reason in `why`.
std::unique_ptr<game_run> start_game(const x_display &x, const game_setup &setup,
                                     const std::string &folder, std::string &why);

// Starts one more game in the folder where `first` runs, as it stands; its
// output goes under `folder`.
std::unique_ptr<game_run> start_game_beside(const x_display &x, const game_run &first,
                                            const std::string &folder, std::string &why);

struct game_exit
{
    bool finished = false;
    bool signalled = false;
    int code = 0;    // when it exited
    int signal = 0;  // when a signal ended it
};

std::string describe(const game_exit &e);

// Waits at most `limit` for the game to end.
game_exit wait_for_exit(game_run &run, std::chrono::milliseconds limit);

std::string read_text(const std::string &path);

// Where the build keeps a data file, e.g. data_path("grafika/F16.pcx").
std::string data_path(const std::string &relative);
