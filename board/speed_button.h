// SPDX-License-Identifier: MIT
// The speed button: the shift speed, its digit and its clicks.
#pragma once

#include <allegro.h>

#include "platform/points_regions_colours.h"

// 0..4, shown as "1".."5"; a step waits speed_level + 1 ticks.
extern int speed_level;

// Prints the speed digit, "1".."5", in a colour.
void print_speed_digit(BITMAP *target, rgb colour);

// Moves the speed on by one, as a click on the button does: the new digit
// lit on the screen, the click heard; lit while the S key is held.
void cycle_speed_by_key();

void handle_speed_button();
