// SPDX-License-Identifier: MIT
// Playing from the keyboard: the cursor, slides, undo and redo, the speed.
#pragma once

// Acts on the keys pressed since the last pass, until the level is solved.
void handle_board_keys();
// A Shift+arrow slide is still held: the next pass slides its line again,
// as a held drag does.
bool key_slide_repeats();
// Slides the held Shift+arrow's line again.
void repeat_key_slide();
// Forgets the held slide, for a level's start.
void reset_board_keys();

// What the keys pressed since presses were last taken or forgotten ask of a
// waiting page: to go on (Enter or Space), for the next language (L).
struct page_keys
{
    bool go_on = false;
    bool language = false;
};
page_keys take_page_keys();
// Enter or Space was pressed since presses were last taken or forgotten.
bool go_on_key_pressed();
