// SPDX-License-Identifier: MIT
// A quiet stereo sine as 16-bit WAV, for the sound output's tests.
#pragma once

#include <string>

constexpr unsigned tone_rate = 44100;
constexpr unsigned tone_channels = 2;
constexpr double tone_hertz = 440;
constexpr int tone_amplitude = 3000;

// Writes `seconds` of the tone at `hertz` to `path` and returns `path`.
std::string write_tone_file(const std::string &path, double seconds, double hertz = tone_hertz);
