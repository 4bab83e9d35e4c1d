// SPDX-License-Identifier: MIT
#include "platform/input.h"

#include <allegro.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "platform/presenter.h"

namespace
{
constexpr int release_bit = 0x80;

// Written by the graphics library's input thread, read by the game's.
std::mutex input_mutex;
std::condition_variable input_arrived;
input_mark input_count;  // under input_mutex
std::atomic<int> pressed_buttons;
std::atomic<bool> escape_seen;
std::atomic<bool> close_seen;

// The game's thread only.
bool escape_ignored;

void note_input()
{
    {
        std::lock_guard<std::mutex> hold(input_mutex);
        ++input_count;
    }
    input_arrived.notify_all();
}

void on_mouse(int flags)
{
    int pressed = 0;
    if (flags & MOUSE_FLAG_LEFT_DOWN)
        pressed |= 1;
    if (flags & MOUSE_FLAG_RIGHT_DOWN)
        pressed |= 2;
    if (flags & MOUSE_FLAG_MIDDLE_DOWN)
        pressed |= 4;
    if (pressed)
        pressed_buttons |= pressed;
    note_input();
}

void on_key(int scancode)
{
    if (scancode == KEY_ESC)
        escape_seen = true;
    if (scancode == KEY_F11 || (scancode == KEY_ENTER && (key_shifts & KB_ALT_FLAG)))
        toggle_fullscreen();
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
}

int take_pressed_buttons()
{
    return pressed_buttons.exchange(0);
}

void forget_presses()
{
    pressed_buttons = 0;
}

input_mark mark_input()
{
    std::lock_guard<std::mutex> hold(input_mutex);
    return input_count;
}

bool wait_for_input(input_mark &mark, input_deadline deadline)
{
    std::unique_lock<std::mutex> hold(input_mutex);
    const bool came = input_arrived.wait_until(hold, deadline, [&] { return input_count != mark; });
    mark = input_count;
    return came;
}

bool wait_for_input(input_mark &mark)
{
    std::unique_lock<std::mutex> hold(input_mutex);
    input_arrived.wait(hold, [&] { return input_count != mark; });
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

void leave_if_asked()
{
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
    pressed_buttons = 0;
    escape_seen = false;
    close_seen = false;
    escape_ignored = false;
}
