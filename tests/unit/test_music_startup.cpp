// SPDX-License-Identifier: MIT
// The music's life around main, seen from outside: each test runs this test
// binary again as a child process, in the environment it needs, and the
// child checks what its own static start-up made (or, at exit, released),
// or plays into an output whose every sample the parent then reads.
#include <gtest/gtest.h>

#include <AL/alc.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "board/patterns.h"
#include "resources/music.h"
#include "support/headless.h"
#include "support/tone_file.h"

extern char **environ;

namespace {

using namespace std::chrono_literals;

constexpr char child_variable[] = "KESMORA_MUSIC_CHILD";
constexpr char release_log_variable[] = "KESMORA_RELEASE_LOG";

bool in_child()
{
    return std::getenv(child_variable) != nullptr;
}

std::string scratch_dir()
{
    static std::string dir = [] {
        char name[] = "/tmp/kesmora_music_XXXXXX";
        return std::string(mkdtemp(name));
    }();
    return dir;
}

std::string read_file(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct child_result
{
    int status = -1;  // exit status, or -1 when it did not exit normally
    std::string out, err;
    double cpu_seconds = 0.0;
};

// This binary again, running only `test` (this file's test of that name),
// in `dir`, with the parent's environment plus `extra` (NAME=value) and
// without the variables `extra` names. Killed after half a minute.
child_result run_child(const char *test, const std::string &dir, const std::vector<std::string> &extra)
{
    std::vector<std::string> env{std::string(child_variable) + "=" + test};
    for (char **e = environ; *e; ++e) {
        bool replaced = false;
        for (const std::string &x : extra)
            replaced |= std::strncmp(*e, x.c_str(), x.find('=') + 1) == 0;
        if (!replaced)
            env.push_back(*e);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    std::vector<char *> envp;
    for (std::string &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    std::string filter = std::string("--gtest_filter=music_startup.") + test;
    std::string out_path = scratch_dir() + "/" + test + ".out";
    std::string err_path = scratch_dir() + "/" + test + ".err";
    char self[] = "/proc/self/exe";
    char *argv[] = {self, filter.data(), nullptr};

    pid_t pid = fork();
    if (pid == 0) {
        int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || chdir(dir.c_str()) != 0)
            _exit(127);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        execve(self, argv, envp.data());
        _exit(127);
    }

    child_result r;
    int status = 0;
    rusage usage{};
    auto give_up = std::chrono::steady_clock::now() + 30s;
    while (wait4(pid, &status, WNOHANG, &usage) == 0) {
        if (std::chrono::steady_clock::now() > give_up) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(10ms);
    }
    if (WIFEXITED(status))
        r.status = WEXITSTATUS(status);
    r.cpu_seconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                    usage.ru_stime.tv_usec / 1e6;
    r.out = read_file(out_path);
    r.err = read_file(err_path);
    return r;
}

std::string data_dir()
{
    return KESMORA_DATA_DIR;
}

// --- start-up with the game's files and a working output ------------------------

TEST(music_startup, opens_the_device_the_click_and_the_seven_tracks_in_order)
{
    if (in_child()) {
        ASSERT_TRUE(audio_device);
        EXPECT_TRUE(click_loaded);
        EXPECT_EQ(intro_track_done, 0);
        const stream_handle *tracks[] = {&intro_track,     &group_tracks[0], &group_tracks[1],
                                         &group_tracks[2], &group_tracks[3], &group_tracks[4],
                                         &finale_track};
        for (int i = 0; i < 7; ++i) {
            std::string file = "muz/muz" + std::to_string(i + 1) + ".kes";
            ASSERT_TRUE(*tracks[i]) << file;
            EXPECT_FALSE(stream_playing(*tracks[i])) << file;
            EXPECT_DOUBLE_EQ(stream_length(*tracks[i]), stream_length(open_stream(file.c_str()))) << file;
        }
        return;
    }
    child_result r = run_child("opens_the_device_the_click_and_the_seven_tracks_in_order", data_dir(),
                               {"ALSOFT_DRIVERS=null"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
}

// --- no output device at all ---------------------------------------------------------

TEST(music_startup, without_an_output_device_the_game_is_silent_quiet_and_idle)
{
    if (in_child()) {
        // The wave writer is a real driver, but with no file configured it
        // cannot open: OpenAL has no device to give. The output and its
        // tracks are there all the same, waiting for one.
        ASSERT_EQ(alcOpenDevice(nullptr), nullptr);
        EXPECT_TRUE(audio_device);
        EXPECT_TRUE(intro_track);
        EXPECT_TRUE(finale_track);

        // What a run does with the music: the title, a solved level, the finale.
        setVolume(intro_track, 0.4f);
        setRepeat(intro_track, false);
        play(intro_track);
        current_level = 1;
        start_group_track();
        setVolume(finale_track, 0.9f);
        play(finale_track);
        std::this_thread::sleep_for(1s);
        stop(intro_track);
        for (const stream_handle &t : group_tracks)
            rewind_stream(t);
        return;
    }
    std::string home = scratch_dir() + "/home";
    mkdir(home.c_str(), 0700);
    child_result r = run_child("without_an_output_device_the_game_is_silent_quiet_and_idle", data_dir(),
                               {"ALSOFT_DRIVERS=wave", "HOME=" + home, "XDG_CONFIG_HOME=" + home,
                                "ALSOFT_CONF=" + home + "/none.conf"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.err, "");
    // A second of music time and a try at the device; a thread spinning
    // without a device would burn most of it.
    EXPECT_LT(r.cpu_seconds, 0.3);
}

// --- release at exit ---------------------------------------------------------------------

void log_release(const char *name)
{
    std::ofstream(std::getenv(release_log_variable), std::ios::app) << name << "\n";
}

// Handles that own nothing and write their name down when released.
template <typename T>
std::shared_ptr<T> logged(const char *name)
{
    return std::shared_ptr<T>(static_cast<T *>(nullptr), [name](T *) { log_release(name); });
}

TEST(music_startup, at_exit_the_streams_go_before_the_device_in_reverse_order)
{
    if (in_child()) {
        audio_device = logged<audio_output>("device");
        intro_track = logged<audio_stream>("intro");
        const char *groups[] = {"group 1", "group 2", "group 3", "group 4", "group 5"};
        for (int g = 0; g < group_count; ++g)
            group_tracks[g] = logged<audio_stream>(groups[g]);
        finale_track = logged<audio_stream>("finale");
        std::exit(0);
    }
    std::string log = scratch_dir() + "/releases.txt";
    std::remove(log.c_str());
    child_result r = run_child("at_exit_the_streams_go_before_the_device_in_reverse_order", scratch_dir(),
                               {"ALSOFT_DRIVERS=null", std::string(release_log_variable) + "=" + log});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(read_file(log), "finale\ngroup 5\ngroup 4\ngroup 3\ngroup 2\ngroup 1\nintro\ndevice\n");
}

// --- what a stop and a resume sound like ----------------------------------------------

// OpenAL's wave writer as the output, in 16-bit stereo at the tone's rate,
// mixing in chunks of 4096 frames (93 ms): longer than any sound server's.
constexpr int long_mixing_chunk = 4096;
constexpr double stop_fade_limit = 0.010;       // s
constexpr double stopped_tone_hertz = 330;      // a whole number of waves in the file, not in a quarter second
constexpr double stopped_tone_seconds = 0.3;
constexpr auto stopped_after = 450ms;           // gone round once, into the second pass
constexpr float stopped_tone_volume = 0.5f;
constexpr long heard_ms = tone_rate / 1000;     // frames

std::string wave_output_config(const std::string &dir)
{
    std::string path = dir + "/wave.conf";
    std::ofstream(path) << "[general]\nfrequency = " << tone_rate << "\nchannels = stereo\nsample-type = int16\ndither = false\n"
                        << "period_size = " << long_mixing_chunk << "\n[wave]\nfile = " << dir << "/heard.wav\n";
    return path;
}

// The left channel of the wave writer's output.
std::vector<std::int16_t> heard_left(const std::string &path)
{
    const std::string bytes = read_file(path);
    std::vector<std::int16_t> left;
    const std::size_t data = bytes.find("data");
    if (data == std::string::npos)
        return left;
    for (std::size_t at = data + 8; at + 4 <= bytes.size(); at += 4)
        left.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(bytes[at]) |
                                                 static_cast<unsigned char>(bytes[at + 1]) << 8));
    return left;
}

// `test`, run as a child playing into the wave writer, and what it wrote.
std::vector<std::int16_t> heard_from(const char *test)
{
    const std::string dir = scratch_dir() + "/" + test;
    mkdir(dir.c_str(), 0700);
    child_result r = run_child(test, dir, {"ALSOFT_DRIVERS=wave", "ALSOFT_CONF=" + wave_output_config(dir)});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    return heard_left(dir + "/heard.wav");
}

// The child's side: the tone repeating at half volume, stopped on its
// second pass, and a while of silence after.
stream_handle play_and_stop_the_tone()
{
    const std::string tone = write_tone_file("tone.wav", stopped_tone_seconds, stopped_tone_hertz);
    stream_handle s = open_stream_on(audio_device, tone.c_str());
    setRepeat(s, true);
    setVolume(s, stopped_tone_volume);
    play(s);
    std::this_thread::sleep_for(stopped_after);
    stop(s);
    std::this_thread::sleep_for(stopped_after);
    return s;
}

int peak_of(const std::vector<std::int16_t> &heard, long from, long to)
{
    int p = 0;
    for (long k = std::max(from, 0L); k < std::min(to, static_cast<long>(heard.size())); ++k)
        p = std::max(p, std::abs(static_cast<int>(heard[k])));
    return p;
}

int largest_step_of(const std::vector<std::int16_t> &heard, long from, long to)
{
    int step = 0;
    for (long k = std::max(from, 1L); k < std::min(to, static_cast<long>(heard.size())); ++k)
        step = std::max(step, std::abs(heard[k] - heard[k - 1]));
    return step;
}

// The tone's own largest step from one sample to the next, at `level`,
// with room for rounding: anything larger is a break in the wave.
double unbroken_step(int level)
{
    return 1.3 * level * 2 * M_PI * stopped_tone_hertz / tone_rate + 2;
}

// A repeating track stopped on its second pass: the sound goes on unbroken
// into a fade to silence that takes no longer than 10 ms, although the
// output mixes 93 ms at a time and a change of gain would take all of that.
// A fade read from the wrong place in the file breaks the wave where it
// begins: the tone has a whole number of waves in the file but not in one of
// the output's quarter-second buffers.
TEST(music_startup, a_stop_fades_out_within_ten_ms_however_long_the_mixing_chunk)
{
    if (in_child()) {
        ASSERT_TRUE(audio_device);
        ASSERT_TRUE(play_and_stop_the_tone());
        return;
    }
    const std::vector<std::int16_t> heard = heard_from("a_stop_fades_out_within_ten_ms_however_long_the_mixing_chunk");
    const auto last = std::find_if(heard.rbegin(), heard.rend(), [](std::int16_t x) { return x != 0; });
    ASSERT_NE(last, heard.rend()) << "nothing heard";
    const long end = static_cast<long>(heard.rend() - last) - 1;  // the last sample heard
    ASSERT_GT(end, 60 * heard_ms);
    const int level = peak_of(heard, end - 50 * heard_ms, end - 20 * heard_ms);
    EXPECT_GT(level, tone_amplitude * stopped_tone_volume / 4) << "the tone was not heard before its stop";

    // The fade: from the last sample still at nine tenths of the level.
    long full = end;
    while (full > 0 && std::abs(heard[full]) < 0.9 * level)
        --full;
    const double fade = static_cast<double>(end - full) / tone_rate;
    EXPECT_LE(fade, stop_fade_limit);

    const int step = largest_step_of(heard, end - 30 * heard_ms, end + 1);
    EXPECT_LE(step, unbroken_step(level)) << "the fade does not continue the sound";
    std::cout << "level " << level << ", fade " << fade * 1000 << " ms, largest step " << step << "\n";
}

// The same tone stopped and played again: it comes back where it was,
// mid-wave, and rises from silence instead of jumping to its level.
TEST(music_startup, a_track_played_again_after_a_stop_fades_in)
{
    if (in_child()) {
        ASSERT_TRUE(audio_device);
        stream_handle s = play_and_stop_the_tone();
        ASSERT_TRUE(s);
        play(s);
        std::this_thread::sleep_for(stopped_after);
        return;
    }
    const std::vector<std::int16_t> heard = heard_from("a_track_played_again_after_a_stop_fades_in");
    // The second sound: the first one after 50 ms of silence.
    long onset = -1, quiet = 0;
    bool heard_first = false;
    for (long k = 0; k < static_cast<long>(heard.size()) && onset < 0; ++k) {
        if (heard[k] == 0) {
            ++quiet;
            continue;
        }
        if (heard_first && quiet >= 50 * heard_ms)
            onset = k;
        heard_first = true;
        quiet = 0;
    }
    ASSERT_GE(onset, 0) << "the tone was not heard again";
    const int level = peak_of(heard, onset + 20 * heard_ms, onset + 60 * heard_ms);
    EXPECT_GT(level, tone_amplitude * stopped_tone_volume / 4) << "the tone was not heard again at its level";
    const int step = largest_step_of(heard, onset, onset + 10 * heard_ms);
    EXPECT_LE(step, unbroken_step(level)) << "the tone jumps back in";
    std::cout << "level " << level << ", largest step as it comes back " << step << "\n";
}

}  // namespace
