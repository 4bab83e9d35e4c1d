// SPDX-License-Identifier: MIT
// The game's progress file, "data.txt", as the tests write and read it.
#pragma once

#include <gtest/gtest.h>

#include <string>

// A progress file holding `level`, as a test lays it out before a start.
std::string progress_text(int level);

// The file at `path` holds the level scaled, and one line end (LF or CR LF).
testing::AssertionResult holds_level(const std::string &path, int level);
