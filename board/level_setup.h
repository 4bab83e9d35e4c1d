// SPDX-License-Identifier: MIT
// Level set-up: the goal board and its thumbnail, the deal, the match count.
#pragma once

// Cells whose board colour equals the goal thumbnail's; 45 means solved.
extern int matched_count;

void draw_goal();
// Permutes the running level's pattern in place, leaving its last cell alone.
void shuffle_pattern();
void shuffle_and_deal();
void count_matches();
