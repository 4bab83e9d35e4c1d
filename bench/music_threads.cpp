// SPDX-License-Identifier: MIT
// How much of a core the music costs while it plays: the game's own static
// start-up opens the device and the seven tracks from the working directory
// (run it in the data directory), then the main thread plays them as a run
// does and sleeps, while every other thread of the process is audio.
#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "resources/music.h"

namespace {

constexpr int measure_seconds = 10;

// CPU seconds used so far by every thread but the main one.
double other_threads_cpu()
{
    const long ticks = sysconf(_SC_CLK_TCK);
    const std::string main_tid = std::to_string(getpid());
    double total = 0.0;
    DIR *tasks = opendir("/proc/self/task");
    while (dirent *t = readdir(tasks)) {
        std::string tid = t->d_name;
        if (tid == "." || tid == ".." || tid == main_tid)
            continue;
        std::ifstream stat("/proc/self/task/" + tid + "/stat");
        std::string line;
        std::getline(stat, line);
        // Fields after the command name, which sits in parentheses.
        std::istringstream rest(line.substr(line.rfind(')') + 2));
        std::string field;
        unsigned long utime = 0, stime = 0;
        for (int i = 3; i <= 15 && rest >> field; ++i) {
            if (i == 14)
                utime = std::stoul(field);
            if (i == 15)
                stime = std::stoul(field);
        }
        total += static_cast<double>(utime + stime) / ticks;
    }
    closedir(tasks);
    return total;
}

void measure(const char *what)
{
    double before = other_threads_cpu();
    auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(measure_seconds));
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-48s %5.2f %% of a core\n", what, 100.0 * (other_threads_cpu() - before) / wall);
}

}  // namespace

int main()
{
    if (!audio_device || !intro_track || !group_tracks[0] || !finale_track) {
        std::fprintf(stderr, "music_threads: no device or no tracks here; run in the data directory\n");
        return 1;
    }
    measure("seven tracks open, none playing");

    setVolume(intro_track, 0.4f);
    setRepeat(intro_track, false);
    play(intro_track);
    measure("the intro playing (title)");
    stop(intro_track);

    setVolume(group_tracks[4], 0.9f);
    setRepeat(group_tracks[4], true);
    play(group_tracks[4]);
    setVolume(finale_track, 0.9f);
    play(finale_track);
    measure("a group track and the finale (finale curtain)");

    stop(group_tracks[4]);
    measure("the finale alone, the others paused");
    return 0;
}
