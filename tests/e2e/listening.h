// SPDX-License-Identifier: MIT
// Listening to the game: OpenAL Soft's wave writer puts the mix of every
// stream the game plays into a WAV file, paced in real time from the moment
// the game opens its audio device (before main). Times here are seconds of
// that recording, read off the file's length while the game runs.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game_run.h"
#include "session.h"

// Interleaved samples, full scale at +-1.
struct sound
{
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;
};

// 16-bit samples at full scale, as OpenAL reads them.
std::vector<float> full_scale(const std::vector<std::int16_t> &samples);

// The recording's name in the game's working directory.
constexpr char recording_name[] = "heard.wav";

// Makes the game record its audio output instead of playing it nowhere.
void ask_for_recording(game_setup &setup);

// How far the recording has got; 0 before its header is written.
double seconds_recorded(const std::string &path);

// The whole recording. `closed` tells whether its header holds the true
// length, which the writer puts there only when the device is closed.
testing::AssertionResult read_recording(const std::string &path, sound &heard, bool &closed);

// Something seen on the screen happened after `earliest` and by `latest`.
struct moment
{
    double earliest = 0, latest = 0;
};

// wait_until, also telling when in the recording the condition came true;
// `recorded` tells how many seconds the recording holds so far.
testing::AssertionResult wait_and_mark(session &s, const std::function<double()> &recorded,
                                       const std::string &what, std::chrono::milliseconds limit,
                                       const std::function<bool(const image &)> &condition, moment &when);
// The same, for the wave writer's recording at `recording`.
testing::AssertionResult wait_and_mark(session &s, const std::string &recording, const std::string &what,
                                       std::chrono::milliseconds limit,
                                       const std::function<bool(const image &)> &condition, moment &when);

// When, from `from` to `to`, the recording is first louder than a
// dither's noise; -1 if it never is.
double first_sound(const sound &heard, double from, double to);

// Nothing louder than a dither's noise from `from` to `to`.
testing::AssertionResult silent(const sound &heard, double from, double to);

// From a start within `start` up to `until`, the recording is `track` from
// its first sample on, scaled by `gain`: that stream alone, from its
// beginning, at that volume. `started` tells where it was found to start.
testing::AssertionResult plays_from_start(const sound &heard, const sound &track, double gain,
                                          moment start, double until, double &started);

// The level of every second from `from` to `to` (dBFS RMS), for messages.
std::string levels_by_second(const sound &heard, double from, double to);
