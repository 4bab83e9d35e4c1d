// SPDX-License-Identifier: MIT
// The level's slides, made by drag or by key, taken back and made again.
#pragma once

#include "board/history.h"

// Empty at each level's start.
extern slide_history level_history;

// Slides a line, animated with its click, and keeps the slide in the history.
void play_slide(slide s);
// Slides the last slide's line back; false when there is none.
bool undo_slide();
// Makes the last slide taken back again; false when there is none.
bool redo_slide();
