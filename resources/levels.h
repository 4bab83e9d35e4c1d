// SPDX-License-Identifier: MIT
// The levels: how many there are, the groups that share a music track, and
// the level reached, which the progress file keeps.
#pragma once

constexpr int level_count = 25;
constexpr int levels_per_group = 5;
constexpr int group_count = level_count / levels_per_group;

// 1..25 while playing, 26 after the last level.
extern int current_level;
