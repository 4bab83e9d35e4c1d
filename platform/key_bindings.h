// SPDX-License-Identifier: MIT
// The game's keys, as the graphics library's scancodes.
#pragma once

#include <allegro.h>

// Arrows move the board's cursor; Shift with an arrow slides its line.
constexpr int key_cursor_left = KEY_LEFT;
constexpr int key_cursor_right = KEY_RIGHT;
constexpr int key_cursor_up = KEY_UP;
constexpr int key_cursor_down = KEY_DOWN;
constexpr int key_speed = KEY_S;
constexpr int key_undo = KEY_BACKSPACE;
constexpr int key_undo_with_ctrl = KEY_Z;  // with Ctrl and Shift it redoes
constexpr int key_redo_with_ctrl = KEY_Y;
// What a click on "DALEJ" or on the level-complete screen does.
constexpr int go_on_keys[] = {KEY_ENTER, KEY_ENTER_PAD, KEY_SPACE};
// On the title and the rules page: the next language.
constexpr int key_language = KEY_L;

// Answered on every screen, by the platform layer itself.
constexpr int key_leave = KEY_ESC;
constexpr int key_mute = KEY_M;
constexpr int key_fullscreen = KEY_F11;
constexpr int key_fullscreen_with_alt = KEY_ENTER;
