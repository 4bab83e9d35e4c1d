// SPDX-License-Identifier: MIT
// The opening screens: title, rules page and the "DALEJ" continue button.
#pragma once

#include <allegro.h>

#include "board/layout.h"
#include "resources/text_slots.h"

// --- title lines ------------------------------------------------------------

// Title line s (1..10) shows text slot s; slot 10 always holds the
// language's credit line.
// Line s stands at (200, 125 + 25 s): y 150, 175, ... 375.
constexpr point title_lines_at{200, 125};
constexpr int title_line_step = 25;
constexpr rgb title_line_colour{200, 180, 80};
// The typing reveal uncovers a 5-column strip per step, one column further
// each time, 13 steps per character of the line.
constexpr int reveal_strip_width = 5;
constexpr int reveal_steps_per_char = 13;

// The title's lines end before this column: past it the picture's moon and
// lit windows would show through the text.
constexpr int title_lines_right = 600;

inline constexpr int title_line_y(int s) { return title_lines_at.y + title_line_step * s; }

// --- rules page -------------------------------------------------------------

// Line i (0..18) stands at (120, 80 + 20 i), its shadow one pixel down-right.
constexpr point rules_lines_at{120, 80};
constexpr int rules_line_step = 20;
constexpr rgb rules_text_colour{120, 180, 180};
// The rules' lines end before this column, where the picture stays dark.
constexpr int rules_lines_right = 700;
constexpr rgb text_shadow_colour{20, 20, 20};

// --- continue button ------------------------------------------------------------

// The label is centred in the frame, its shadow one pixel down-right:
// "DALEJ" stands at (369, 474).
constexpr int continue_label_y = 474;
constexpr rgb continue_label_colour{120, 150, 150};
// The frame's corners; its interior lights the frame and takes the click,
// and only leaving the frame with its outline dims it again.
constexpr point continue_frame_top_left{352, 478};
constexpr point continue_frame_bottom_right{435, 500};
constexpr rgb continue_frame_colour{20, 140, 20};
constexpr rgb continue_frame_lit_colour{20, 200, 20};

// Where a continue label printed in `f` stands, centred in the frame; its x
// for a label that many pixels wide.
point continue_label_at(FONT *f, const char *label);
inline constexpr int continue_label_x(int width)
{
    return (continue_frame_top_left.x + continue_frame_bottom_right.x + 1 - width) / 2;
}

// The opening screens; L on them switches the language at once.
void play_title_sequence();
void show_rules_page();
// Draws the continue button on the screen and waits on it: true once it is
// clicked (or Enter or Space pressed), false when L has just switched the
// language and the page has to be drawn again in it.
bool wait_next_button();
