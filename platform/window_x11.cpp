// SPDX-License-Identifier: MIT
#include "platform/window.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <X11/Xlib.h>
#include <unistd.h>

#include "platform/button_check.h"
#include "platform/fatal_failure.h"
#include "platform/library_x11.h"
#include "platform/scaled_window.h"
#include "platform/thread_slack.h"

// The display has gone (the session ended with the game open): say so and
// stop at once. Xlib would exit through the graphics library's shutdown,
// which then runs against the dead connection while the library's threads
// still use it. The progress file needs nothing: it is only ever replaced whole.
static int leave_without_display(Display *)
{
    static const char line[] = "Kesmora: the display has gone away; stopping.\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, sizeof line - 1);
    _exit(EXIT_FAILURE);
}

static void leave_when_display_lost()
{
    XSetIOErrorHandler(leave_without_display);
    // A write to the dead connection then fails instead of killing the game.
    std::signal(SIGPIPE, SIG_IGN);
}

// The graphics library's background thread, started by allegro_init, wakes
// every millisecond only to find its 10 ms input poll not yet due: a thousand
// idle wake-ups a second. A thread takes its timer slack from the thread that
// starts it, so this one alone is let sleep in to the next poll; the timer
// thread and the game's own rests, started later, keep their precision.
constexpr unsigned long background_poll_slack_ns = 9'000'000;

void start_graphics_library()
{
    // The library names its window when it starts: the desktop entry's StartupWMClass.
    name_library_window("kesmora", "Kesmora");
    leave_when_display_lost();
    const long own_slack = exchange_thread_slack(background_poll_slack_ns);
    const int failed = allegro_init();
    exchange_thread_slack(own_slack);
    if (failed != 0)
        fail_startup("no graphics system (is there a display?)", nullptr);
}

void open_window(int width, int height, int depth)
{
    set_color_depth(depth);
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, width, height, 0, 0) != 0) {
        char what[80];
        std::snprintf(what, sizeof what, "cannot open an %d x %d window in %d-bit colour", width, height,
                      depth);
        fail_startup(what, nullptr);
    }
    show_failures_in_window();
    // The game's question about the button is asked on the library's input
    // thread, off the game's.
    read_library_input_lightly(answer_left_button_state);
    // An X cursor keeps the pointer out of the screen bitmap, so copies taken
    // from the screen never carry it along.
    enable_hardware_cursor();
    clear_to_color(screen, 0);
}

// A pointer drawn into the screen needs the library's timer, which wakes a
// hundred times a second to move it. The X cursor, which open_window asks
// for, moves by itself: with it the timer only costs wake-ups, so it goes.
static bool timer_stopped;

static void stop_pointer_timer_if_unneeded()
{
    timer_stopped = (gfx_capabilities & GFX_HW_CURSOR) != 0;
    if (timer_stopped)
        remove_timer();
}

void show_pointer()
{
    show_mouse(screen);
    stop_pointer_timer_if_unneeded();
}

void show_pointer(BITMAP *sprite)
{
    set_mouse_sprite(sprite);
    scale_pointer(sprite);
    stop_pointer_timer_if_unneeded();
}

bool pointer_timer_stopped()
{
    return timer_stopped;
}
