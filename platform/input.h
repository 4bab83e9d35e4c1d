// SPDX-License-Identifier: MIT
// Input as the graphics library delivers it, on its own thread. A press is
// kept until a poll takes it, so a press and release that both fall between
// two polls still count, once; Esc and the window's close request are kept
// until the game leaves; a loop with nothing to do sleeps until input comes.
#pragma once

#include <chrono>

using input_deadline = std::chrono::steady_clock::time_point;

// Hooks the game onto the graphics library's mouse, keyboard and close button.
void watch_input();

// The buttons (bit 0 left, 1 right, 2 middle) pressed since they were last
// taken or forgotten.
int take_pressed_buttons();
// Where the pointer was at the latest left press: a click's press and
// release may both come before the game looks, and the pointer move on.
struct press_place
{
    int x, y;
};
press_place left_press_place();
// Where the pointer is now, on the picture at whatever scale it is shown.
press_place pointer_position();
// The buttons held now, as the library has them; none while the pointer is
// on the speaker mark, where a click only mutes.
int held_buttons();

// A waiting screen counts only the clicks and keys pressed while it waits.
void forget_presses();

// Every input event counts one; a mark is the count at some moment. Each
// wait keeps its own mark, so input that wakes one wait still wakes the
// next loop that has not read it yet.
using input_mark = unsigned long;
input_mark mark_input();

// Sleeps until input arrives after `mark`, or until the deadline, and moves
// the mark on to the input counted; true when input came.
bool wait_for_input(input_mark &mark, input_deadline deadline);
bool wait_for_input(input_mark &mark);

// A key going down, with the modifiers held as it did. The window system's
// own repeats of a held key are not presses.
struct key_press
{
    int scancode;
    bool shift, ctrl;
};
// The oldest key pressed since presses were last taken or forgotten.
bool take_key_press(key_press &out);
// The key is down now.
bool key_held(int scancode);
// Shift is down now.
bool shift_held();

// Esc is held, or was pressed since the game started.
bool escape_pressed();
// The finale's crossing ends on Esc; its closing bars then run to the end.
void ignore_escape();
// The window's close button (the window manager's close request).
bool close_requested();

// M, or a click on the speaker mark, asks to mute or unmute the sound; the
// game answers in leave_if_asked(), which every wait calls, with this
// function (set once at start-up; none: M does nothing).
extern void (*on_mute_toggle)();
// F11 and Alt+Enter switch fullscreen at once, on the library's input
// thread; the game hears of it afterwards here, on its own thread.
extern void (*on_fullscreen_toggled)();

// Thrown where the player asks to leave, from any screen; main catches it
// and runs the release sequence.
struct leave_request
{
};
// Leaves when Esc or the close request came; answers M first.
void leave_if_asked();

// Sleeps `ms` milliseconds, but leaves at once when asked. The screens'
// pauses all come through here (tests replace it by name).
extern "C" void pause_for(unsigned ms);

// Forgets every press, Esc and close request: for tests that run one game
// after another in one process.
void forget_input();
