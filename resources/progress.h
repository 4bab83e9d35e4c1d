// SPDX-License-Identifier: MIT
// The progress file "data.txt": the level reached, scaled.
#pragma once

// The file holds current_level * progress_scale. Fixed for good: changing it
// would misread every saved game.
constexpr int progress_scale = 7919;

// Only the start of the file is read: a number preceded by more blank space
// than this is not a saved game.
constexpr int progress_read_limit = 4096;

// The progress file's name, in the folder the game runs in.
constexpr char progress_file_name[] = "data.txt";

void load_progress();
void save_progress();
