// SPDX-License-Identifier: MIT
// The static game screen.
#pragma once

// Loads the game background into `background` and composes the game screen
// (decorations, marker boxes, close and speed buttons) into back_buffer.
void draw_game_background();
