// SPDX-License-Identifier: MIT
// The failures that stop the game, at start-up or while it runs: a message
// naming what failed, on stderr and, once the window is open, in a message
// box too; then what was made is released and the game exits with a
// non-zero status.
#pragma once

// From now on a failure also shows its message in a box: the window is open.
void show_failures_in_window();

// Stops the game, which cannot start, naming what failed and the file (or null).
[[noreturn]] void fail_startup(const char *what, const char *path);

// Like fail_startup, for a game already under way: it cannot go on.
[[noreturn]] void fail_playing(const char *what, const char *path);
