// SPDX-License-Identifier: MIT
// The sound library set up for the game on this system: short mixing
// periods asked for, and its messages about a missing device kept off the
// terminal unless the player asks for them.
#pragma once

#include <AL/alc.h>

// Mixing periods of 440 frames (10 ms at 44.1 kHz): a click or a stop is
// taken up within a period of its asking; ten of them keep 100 ms queued
// ahead of the speaker against a busy machine.
constexpr int mixing_period_frames = 440;
constexpr int mixing_periods = 10;

// Opens the default device for the first time, when the library reads its
// settings; null when there is none. Called before any other thread of the
// game exists, so that the environment can be changed safely.
ALCdevice *open_first_sound_device();
