// SPDX-License-Identifier: MIT
// A music file decoded as the game feeds it to its output, for comparing
// with what was heard.
#pragma once

#include <string>

#include "listening.h"

// The intro plays once over the title, from a second after its picture; a
// level's solve plays its group's track, repeating (levels 1-5: the first).
constexpr char intro_file[] = "muz/muz1.kes";
constexpr char first_group_file[] = "muz/muz2.kes";
constexpr double intro_volume = 0.4;
constexpr double group_volume = 0.9;
constexpr double title_pause = 1.0;  // s, the title picture alone before the intro

// The data file `file` (e.g. "muz/muz1.kes") as 16-bit samples at full scale 1.
testing::AssertionResult decode(const std::string &file, sound &track);
