// SPDX-License-Identifier: MIT
// A private PulseAudio for the sound cases: its own folder and socket, one
// null sink named "probe" that plays nowhere, and its monitor recorded with
// parec, so a test hears exactly what the game played. The server can be
// killed and started again on the same socket, as a desktop's server
// restarts under a running game.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <sys/types.h>

#include "listening.h"

struct sound_server
{
    std::string folder;  // the server's home, runtime and state, and the recordings
    std::string socket;  // a short path: a socket's name holds at most 107 bytes
    pid_t server = -1;
    pid_t recorder = -1;
    pid_t silence = -1;
    std::string recording;  // the raw samples parec is writing, or wrote last
    ~sound_server();
};

// Starts the server in `folder` (made if missing), ready for clients.
testing::AssertionResult start_sound_server(sound_server &p, const std::string &folder);
// Kills it at once, as a crash would; its socket stays behind.
void kill_sound_server(sound_server &p);

// What a game needs in its environment to play to this server.
std::vector<std::string> sound_server_environment(const sound_server &p);

// Plays digital silence to the sink until the server goes: an idle null
// sink records nothing, and this keeps the recording's clock running
// through the quiet before a sound.
testing::AssertionResult play_silence(sound_server &p);

// Records the sink's monitor into a new file named `name` until stopped.
// A sink that was idle may have rendered up to a couple of seconds ahead,
// which a recording started then misses: wait_for_recording_clock waits
// until it hears.
testing::AssertionResult start_recording(sound_server &p, const std::string &name);
// How many seconds the running recording holds so far: parec writes as it
// hears, so this is a clock of the recording's own.
double seconds_heard(const sound_server &p);
// Waits until the running recording holds its first sample.
testing::AssertionResult wait_for_recording_clock(const sound_server &p);
// Stops the recording and reads it: 16-bit stereo at 44.1 kHz.
testing::AssertionResult stop_recording(sound_server &p, sound &heard);

// The largest absolute sample from `from` to `to` seconds, full scale 1.
double peak_between(const sound &heard, double from, double to);
