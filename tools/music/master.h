// SPDX-License-Identifier: MIT
// Levelling the tracks to one loudness and writing them as Ogg Vorbis.
#pragma once

#include <string>
#include <vector>

// Every track sits at this loudness unless its peaks forbid it.
constexpr double target_lufs = -18.0;
// Headroom left for the encoder's small overshoots under the -1 dBFS ceiling.
constexpr double peak_ceiling_dbfs = -1.6;

struct levels
{
    double lufs;  // after levelling
    double peak_dbfs;
};

// Scales the sound to the target loudness, or lower if its peaks would
// pass the ceiling.
levels level(std::vector<float> &sound);

// Encodes interleaved stereo to an Ogg Vorbis file; the file appears only
// when complete.
void write_ogg(const std::vector<float> &sound, const std::string &path, int serial);
