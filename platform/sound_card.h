// SPDX-License-Identifier: MIT
// The graphics library's sound card, which plays the click.
#pragma once

// Starts the card at full volume; without a card the game is silent.
void start_sound_card();
