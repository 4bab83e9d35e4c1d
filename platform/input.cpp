// SPDX-License-Identifier: MIT
#include "platform/input.h"

#include <allegro.h>

#include <atomic>
#include <deque>

#include "platform/button_check.h"
#include "platform/input_wait.h"
#include "platform/key_bindings.h"
#include "platform/mute_mark.h"
#include "platform/presenter.h"
#include "platform/scaled_window.h"

namespace
{
constexpr int release_bit = 0x80;
constexpr int scancode_bits = 0x7f;
// More presses than a player makes between two polls; beyond, they are dropped.
constexpr std::size_t key_queue_limit = 32;

// Written by the graphics library's input thread, read by the game's.
input_mark input_count;  // under input_lock
std::atomic<int> pressed_buttons;
std::atomic<int> left_press_x, left_press_y;  // written before the press's bit
std::atomic<bool> escape_seen;
std::atomic<bool> close_seen;
std::atomic<int> mute_toggles;
std::atomic<bool> fullscreen_toggled;
std::deque<key_press> key_presses;  // under input_lock

// The library's input thread only: which keys it last saw go down, so a
// window system's repeat of a held key is told from a press.
bool key_down[scancode_bits + 1];

// The game's thread only.
bool escape_ignored;

void note_input()
{
    {
        const input_lock hold;
        ++input_count;
    }
    wake_input_sleepers();
}

void on_mouse(int flags)
{
    int pressed = 0;
    // A click on the speaker mark is the mark's alone.
    const point at = pointer_in_picture();
    if ((flags & MOUSE_FLAG_LEFT_DOWN) && on_mute_mark(at.x, at.y))
        ++mute_toggles;
    else if (flags & MOUSE_FLAG_LEFT_DOWN) {
        left_press_x = at.x;
        left_press_y = at.y;
        pressed |= 1;
    }
    if (flags & MOUSE_FLAG_RIGHT_DOWN)
        pressed |= 2;
    if (flags & MOUSE_FLAG_MIDDLE_DOWN)
        pressed |= 4;
    if (pressed)
        pressed_buttons |= pressed;
    note_input();
}

bool modifier_down(int left, int right)
{
    return key[left] || key[right];
}

// Fullscreen and mute are answered on every screen; every other key waits in
// the queue for the screen that reads keys. Alt+Enter is not an Enter.
void on_key_press(int code)
{
    if (code == key_fullscreen || (code == key_fullscreen_with_alt && (key_shifts & KB_ALT_FLAG))) {
        toggle_fullscreen();
        fullscreen_toggled = true;
        return;
    }
    if (code == key_mute)
        ++mute_toggles;
    const input_lock hold;
    if (key_presses.size() < key_queue_limit)
        key_presses.push_back({code, modifier_down(KEY_LSHIFT, KEY_RSHIFT), modifier_down(KEY_LCONTROL, KEY_RCONTROL)});
}

void on_key(int scancode)
{
    if (scancode == key_leave)
        escape_seen = true;
    const int code = scancode & scancode_bits;
    const bool released = (scancode & release_bit) != 0;
    const bool repeat = !released && key_down[code];
    key_down[code] = !released;
    // A held key acts once; the window system's repeats are not presses.
    if (!released && !repeat)
        on_key_press(code);
    note_input();
}

void on_close_button()
{
    close_seen = true;
    note_input();
}
}  // namespace

void watch_input()
{
    mouse_callback = on_mouse;
    keyboard_lowlevel_callback = on_key;
    set_close_button_callback(on_close_button);
    watch_window_return();
}

int take_pressed_buttons()
{
    return pressed_buttons.exchange(0);
}

press_place left_press_place()
{
    return {left_press_x, left_press_y};
}

int held_buttons()
{
    const point at = pointer_in_picture();
    return on_mute_mark(at.x, at.y) ? 0 : mouse_b;
}

void forget_presses()
{
    pressed_buttons = 0;
    const input_lock hold;
    key_presses.clear();
}

bool take_key_press(key_press &out)
{
    const input_lock hold;
    if (key_presses.empty())
        return false;
    out = key_presses.front();
    key_presses.pop_front();
    return true;
}

bool key_held(int scancode)
{
    return key[scancode] != 0;
}

bool shift_held()
{
    return modifier_down(KEY_LSHIFT, KEY_RSHIFT);
}

input_mark mark_input()
{
    const input_lock hold;
    return input_count;
}

bool wait_for_input(input_mark &mark, input_deadline deadline)
{
    const input_lock hold;
    while (input_count == mark && sleep_on_input(deadline)) {
    }
    const bool came = input_count != mark;
    mark = input_count;
    return came;
}

bool wait_for_input(input_mark &mark)
{
    const input_lock hold;
    while (input_count == mark)
        sleep_on_input();
    mark = input_count;
    return true;
}

bool escape_pressed()
{
    return !escape_ignored && (escape_seen || key[KEY_ESC]);
}

void ignore_escape()
{
    escape_ignored = true;
}

bool close_requested()
{
    return close_seen;
}

void (*on_mute_toggle)() = nullptr;
void (*on_fullscreen_toggled)() = nullptr;

void leave_if_asked()
{
    for (int n = mute_toggles.exchange(0); n > 0 && on_mute_toggle; --n)
        on_mute_toggle();
    if (fullscreen_toggled.exchange(false) && on_fullscreen_toggled)
        on_fullscreen_toggled();
    if (close_requested() || escape_pressed())
        throw leave_request{};
}

extern "C" void pause_for(unsigned ms)
{
    const input_deadline until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    input_mark mark = mark_input();
    do
        leave_if_asked();
    while (wait_for_input(mark, until));
    leave_if_asked();
}

void forget_input()
{
    forget_presses();
    mute_toggles = 0;
    fullscreen_toggled = false;
    escape_seen = false;
    close_seen = false;
    escape_ignored = false;
}

press_place pointer_position()
{
    const point at = pointer_in_picture();
    return {at.x, at.y};
}
