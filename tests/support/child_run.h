// SPDX-License-Identifier: MIT
// Runs a piece of the game in a child process, so that a reader that blocks
// or dies fails its own test instead of taking the whole run down with it.
#pragma once

#include <functional>

// The child's exit status (body's result, 0..255), or -1 when it did not end
// by itself within `limit_s` seconds or died of a signal.
int run_in_child(const std::function<int()> &body, unsigned limit_s);
