// SPDX-License-Identifier: MIT
// The curtain transition: the new picture rolls down over the old one.
#pragma once

#include "board/layout.h"

// Called at the end of every curtain step with the step number 0..599.
using curtain_hook = void (*)(int step);

constexpr int curtain_steps = 600;

// The rolled-up part of the old picture under the current row.
constexpr int curtain_band_rows = 30;

// Rows already passed are striped in this colour; the band of the next
// steps shows them as the back of the sheet.
constexpr rgb curtain_row_stripe_colour{88, 66, 66};
constexpr rgb curtain_light_line_colour{155, 150, 150};
constexpr rgb curtain_dark_line_colour{50, 30, 30};

// The band colours and step delays of the three uses.
constexpr rgb level_curtain_colour{88, 66, 66};  // level start and finale
constexpr int level_curtain_delay_ms = 5;
constexpr rgb rules_curtain_colour{99, 77, 77};
constexpr int rules_curtain_delay_ms = 1;

// Reveals next_frame over what the screen shows. The caller fills next_frame
// first; afterwards back_buffer and the screen equal it.
void run_curtain(rgb band_colour, int step_delay_ms, curtain_hook hook);
