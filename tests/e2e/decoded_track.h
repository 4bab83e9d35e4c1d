// SPDX-License-Identifier: MIT
// A music file decoded as the game feeds it to its output, for comparing
// with what was heard.
#pragma once

#include <string>

#include "listening.h"

// The data file `file` (e.g. "muz/muz1.kes") as 16-bit samples at full scale 1.
testing::AssertionResult decode(const std::string &file, sound &track);
