// SPDX-License-Identifier: MIT
// The audio adapter against the real sound output, playing into OpenAL's
// null output (ctest sets ALSOFT_DRIVERS=null): positions advance in real
// time, so the tests wait on positions, never on fixed sleeps alone.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "resources/audio.h"
#include "support/stream_calls.h"
#include "support/tone_file.h"

namespace {

using namespace std::chrono_literals;

// Drives the stream operations through real playback on one output device and judges them by the
// position and playing state they report. Tests open a stream through open_test_stream, which
// plays a tone written into a scratch folder, and then poll with wait_until because progress
// follows real time. The device, folder and tone paths are function-local statics, made on first
// use and shared by the tests that run in one process. The fixture clears the global call recorder
// and observer around each test, so calls seen in one cannot be counted in another.
const audio_output_handle &test_device()
{
    static audio_output_handle device = open_audio_output();
    return device;
}

std::string scratch_dir()
{
    static std::string dir = [] {
        // mkdtemp replaces the X characters in place, so the template has to be a writable array.
        char name[] = "/tmp/kesmora_audio_XXXXXX";
        return std::string(mkdtemp(name));
    }();
    return dir;
}

// A quiet sine under the game's own extension: the output has to tell the
// format from the content.
std::string tone_file(const std::string &stem, double seconds)
{
    return write_tone_file(scratch_dir() + "/" + stem + ".kes", seconds);
}

const std::string &long_tone()
{
    // Five seconds leaves ample room after the furthest position waited for (0.6 s), so the stream
    // does not run out in the middle of a check.
    static std::string path = tone_file("long", 5.0);
    return path;
}

const std::string &short_tone()
{
    // Short enough to play to its natural end well within wait_until's default limit of three
    // seconds.
    static std::string path = tone_file("short", 0.3);
    return path;
}

bool wait_until(const std::function<bool()> &done, std::chrono::milliseconds limit = 3000ms)
{
    // The steady clock is unaffected by changes to the system time, so the limit stays a true
    // duration.
    auto give_up = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > give_up)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

stream_handle open_test_stream(const std::string &file)
{
    // ADD_FAILURE records the problem without returning, which a function with a return value
    // needs; the caller's own ASSERT_TRUE on the handle is what ends the test.
    if (!test_device())
        ADD_FAILURE() << "no output device: run with ALSOFT_DRIVERS=null";
    return open_stream_on(test_device(), file.c_str());
}

// What a call wrote to stderr (the file descriptor, as C libraries use it).
std::string stderr_of(const std::function<void()> &call)
{
    // Text buffered before the call must reach the real stderr now, or it would be counted as the
    // call's output.
    std::fflush(stderr);
    std::string path = scratch_dir() + "/stderr.txt";
    // This duplicate keeps the original stderr reachable while descriptor 2 points at the file.
    int saved = dup(STDERR_FILENO);
    int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(file, STDERR_FILENO);
    close(file);
    call();
    // Flushing must come before the descriptor is put back, otherwise late text would miss the
    // file.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class audio_adapter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        recorded_calls.clear();
        on_stream_call = nullptr;
    }
    void TearDown() override { on_stream_call = nullptr; }
};

TEST_F(audio_adapter, stop_pauses_and_play_resumes_where_it_stopped)
{
    stream_handle s = open_test_stream(long_tone());
    ASSERT_TRUE(s);
    EXPECT_FALSE(stream_playing(s));

    play(s);
    EXPECT_TRUE(stream_playing(s));
    ASSERT_TRUE(wait_until([&] { return stream_position(s) > 0.3; }));

    stop(s);
    EXPECT_FALSE(stream_playing(s));
    double stopped_at = stream_position(s);
    EXPECT_GT(stopped_at, 0.3);
    // If the stream were still running, these 150 ms would move its position visibly.
    std::this_thread::sleep_for(150ms);
    EXPECT_DOUBLE_EQ(stream_position(s), stopped_at);

    play(s);
    EXPECT_TRUE(stream_playing(s));
    // Right after resuming, the position may still equal the stopping point, hence GE; the wait
    // below proves that it moves on.
    EXPECT_GE(stream_position(s), stopped_at);
    EXPECT_TRUE(wait_until([&] { return stream_position(s) > stopped_at + 0.1; }));
}

TEST_F(audio_adapter, play_while_playing_does_not_restart)
{
    stream_handle s = open_test_stream(long_tone());
    ASSERT_TRUE(s);
    play(s);
    // A restart can only be told from playing on once the position is well away from zero.
    ASSERT_TRUE(wait_until([&] { return stream_position(s) > 0.3; }));
    double before = stream_position(s);

    play(s);

    EXPECT_TRUE(stream_playing(s));
    EXPECT_GE(stream_position(s), before);
}

TEST_F(audio_adapter, rewinding_a_stream_that_ran_to_its_end)
{
    stream_handle s = open_test_stream(short_tone());
    ASSERT_TRUE(s);
    play(s);
    ASSERT_TRUE(wait_until([&] { return !stream_playing(s); }));

    rewind_stream(s);
    EXPECT_FALSE(stream_playing(s));
    EXPECT_DOUBLE_EQ(stream_position(s), 0.0);

    play(s);
    EXPECT_TRUE(stream_playing(s));
    // The target lies far below the tone's 0.3 s, so polling can catch it before the stream ends
    // again.
    EXPECT_TRUE(wait_until([&] { return stream_position(s) > 0.05; }));
}

TEST_F(audio_adapter, rewinding_a_stopped_stream_leaves_it_stopped)
{
    stream_handle s = open_test_stream(long_tone());
    ASSERT_TRUE(s);
    play(s);
    ASSERT_TRUE(wait_until([&] { return stream_position(s) > 0.3; }));
    stop(s);

    rewind_stream(s);

    EXPECT_FALSE(stream_playing(s));
    EXPECT_DOUBLE_EQ(stream_position(s), 0.0);
    play(s);
    EXPECT_TRUE(stream_playing(s));
    // The stream was stopped beyond 0.3 s, so a smaller position shows that play started from the
    // rewound place and not from the old one.
    EXPECT_LT(stream_position(s), 0.3);
}

TEST_F(audio_adapter, rewinding_while_playing_plays_on_from_the_beginning)
{
    stream_handle s = open_test_stream(long_tone());
    ASSERT_TRUE(s);
    play(s);
    // Waiting for 0.6 but testing against 0.3 leaves slack for the time that passes between the
    // rewind and the reading.
    ASSERT_TRUE(wait_until([&] { return stream_position(s) > 0.6; }));

    rewind_stream(s);

    EXPECT_TRUE(stream_playing(s));
    EXPECT_LT(stream_position(s), 0.3);
}

TEST_F(audio_adapter, a_repeating_stream_plays_past_its_end_until_repeat_is_cleared)
{
    stream_handle s = open_test_stream(short_tone());
    ASSERT_TRUE(s);
    setRepeat(s, true);
    EXPECT_TRUE(stream_repeats(s));
    play(s);

    // Three times the tone's length.
    std::this_thread::sleep_for(900ms);
    EXPECT_TRUE(stream_playing(s));

    setRepeat(s, false);
    EXPECT_FALSE(stream_repeats(s));
    // Clearing the repeat does not cut the sound off: the pass under way may finish, and then the
    // stream stops by itself.
    EXPECT_TRUE(wait_until([&] { return !stream_playing(s); }));
}

TEST_F(audio_adapter, volume_reads_back_as_set)
{
    stream_handle s = open_test_stream(long_tone());
    ASSERT_TRUE(s);
    for (float v : {0.0f, 0.045f, 0.4f, 0.9f, 1.0f}) {
        setVolume(s, v);
        EXPECT_NEAR(stream_volume(s), v, 1e-6) << v;
    }
}

TEST_F(audio_adapter, every_operation_on_a_null_stream_does_nothing)
{
    stream_handle none;
    play(none);
    stop(none);
    rewind_stream(none);
    setRepeat(none, true);
    setVolume(none, 0.5f);

    EXPECT_FALSE(stream_playing(none));
    EXPECT_FALSE(stream_repeats(none));
    EXPECT_EQ(stream_volume(none), 0.0f);
    EXPECT_EQ(stream_position(none), 0.0);
    EXPECT_EQ(stream_length(none), 0.0);
}

TEST_F(audio_adapter, the_observer_hears_every_call_with_the_callers_handle)
{
    stream_handle real = open_test_stream(long_tone());
    stream_handle none;
    on_stream_call = record_stream_call;

    setVolume(real, 0.4f);
    setRepeat(real, false);
    play(real);
    stop(none);
    rewind_stream(none);
    setRepeat(none, true);

    // Fatal on purpose: the loop below indexes expected by the recorded count, so a seventh call
    // would read past the array.
    ASSERT_EQ(recorded_calls.size(), 6u);
    // Handles are compared by address, so the observer must receive the caller's own object, null
    // or not. A repeat flag is recorded as 1 or 0, and calls without an argument as 0.
    const recorded_call expected[] = {
        {&real, stream_call::set_volume, 0.4f}, {&real, stream_call::set_repeat, 0.0f},
        {&real, stream_call::play, 0.0f},       {&none, stream_call::stop, 0.0f},
        {&none, stream_call::rewind, 0.0f},      {&none, stream_call::set_repeat, 1.0f}};
    for (std::size_t i = 0; i < recorded_calls.size(); ++i) {
        EXPECT_EQ(recorded_calls[i].handle, expected[i].handle) << i;
        EXPECT_EQ(recorded_calls[i].call, expected[i].call) << i;
        EXPECT_EQ(recorded_calls[i].value, expected[i].value) << i;
    }
}

TEST_F(audio_adapter, streams_open_by_content_and_quietly_fail_otherwise)
{
    std::string text = scratch_dir() + "/words.kes";
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything opens it.
    std::ofstream(text) << "not a sound at all\n";
    struct file_case
    {
        std::string file;
        bool opens;
    } cases[] = {
        {tone_file("wave", 0.5), true},
        {std::string(KESMORA_DATA_DIR) + "/muz/muz1.kes", true},  // Ogg Vorbis
        {text, false},
        {scratch_dir() + "/missing.kes", false},
    };
    for (const file_case &c : cases) {
        // Declared outside the lambda because stderr_of hands back only the text, while the handle
        // is needed afterwards.
        stream_handle s;
        std::string said = stderr_of([&] { s = open_test_stream(c.file); });
        EXPECT_EQ(static_cast<bool>(s), c.opens) << c.file;
        EXPECT_EQ(said, "") << c.file;
    }
}

TEST_F(audio_adapter, no_stream_opens_without_a_device)
{
    // The file is a playable one, which leaves the missing device as the only reason to fail.
    EXPECT_FALSE(open_stream_on(nullptr, long_tone().c_str()));
}

}  // namespace
