// SPDX-License-Identifier: MIT
// The graphics library's Windows state, as far as the game reaches into it.
// Only library_windows.cpp reads the library's private state; on a release
// other than the one it was written against nothing is reached and the
// library's own ways stand.
#pragma once

#include <allegro.h>
#include <winalleg.h>

// The pointer the library shows over its window while the pointer is in
// its range: the game's own, drawn at the window's scale. Without the
// library's state the game's window procedure alone sets it, on moves.
void use_library_cursor(HCURSOR cursor);
