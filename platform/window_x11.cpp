// SPDX-License-Identifier: MIT
#include "platform/window.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <X11/Xlib.h>
#include <sys/prctl.h>
#include <unistd.h>
#include <xalleg.h>

#include "platform/button_check.h"
#include "platform/fatal_failure.h"
#include "platform/scaled_window.h"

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
    xwin_set_window_name("kesmora", "Kesmora");
    leave_when_display_lost();
    const int own_slack = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    prctl(PR_SET_TIMERSLACK, background_poll_slack_ns, 0, 0, 0);
    const int failed = allegro_init();
    prctl(PR_SET_TIMERSLACK, own_slack, 0, 0, 0);
    if (failed != 0)
        fail_startup("no graphics system (is there a display?)", nullptr);
}

// The library's background thread looks at the X connection every 10 ms
// and each time makes a round trip to the server, whether or not anything
// came: about half of that thread's cost. Reading what has come needs no
// round trip, and the drawing goes out with the same flush; the library's
// own handling then runs only when there are events to handle. The game's
// question about the button is asked here too, off the game's thread.
static void handle_x_input_when_pending()
{
    if (!_xwin.display || XPending(_xwin.display) > 0)
        _xwin_private_handle_input();
    answer_left_button_state();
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
    if (gfx_driver->id == GFX_XWINDOWS) {
        acquire_screen();
        _xwin_input_handler = handle_x_input_when_pending;
        release_screen();
    }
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
