// SPDX-License-Identifier: MIT
// Turning a piece into sound through a General MIDI soundfont.
#pragma once

#include <string>
#include <vector>

#include "score.h"

constexpr int sample_rate = 44100;
constexpr int channels = 2;

// Interleaved stereo. A loop comes out exactly as long as one pass, with the
// sound that rings past its end laid over its beginning, so that it joins
// itself without a seam; any other piece runs until its last sound has died
// away and ends with a short fade. Every piece starts and ends at zero with a
// ramp of a few milliseconds, so neither its start nor its loop is a step.
std::vector<float> render(const piece &p, const std::string &soundfont);
