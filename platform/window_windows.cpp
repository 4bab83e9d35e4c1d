// SPDX-License-Identifier: MIT
#include "platform/window.h"

#include <cstdio>

#include <winalleg.h>

#include "platform/fatal_failure.h"
#include "platform/scaled_window.h"

void start_graphics_library()
{
    // The library never asks for the system timer's finest period: without
    // it, its 1 ms rests and the game's own waits last a whole 15.6 ms tick.
    timeBeginPeriod(1);
    if (allegro_init() != 0)
        fail_startup("the graphics system did not start", nullptr);
}

// The GDI driver: the game paints the window itself (see
// scaled_window_windows.cpp), so the library's driver only has to open the
// window, and this one opens it in a tenth of the time the DirectDraw one
// takes under Wine and never draws over the game's painting.
void open_window(int width, int height, int depth)
{
    set_color_depth(depth);
    if (set_gfx_mode(GFX_GDI, width, height, 0, 0) != 0 &&
        set_gfx_mode(GFX_AUTODETECT_WINDOWED, width, height, 0, 0) != 0) {
        char what[80];
        std::snprintf(what, sizeof what, "cannot open an %d x %d window in %d-bit colour", width, height,
                      depth);
        fail_startup(what, nullptr);
    }
    show_failures_in_window();
    // A windowed driver would otherwise stop the game whenever its window
    // loses the focus.
    set_display_switch_mode(SWITCH_BACKGROUND);
    clear_to_color(screen, 0);
}

// The library's own pointer would be drawn into the game's screen bitmap:
// the window shows a system pointer of the game's instead.
void show_pointer()
{
    scale_pointer(nullptr);
}

void show_pointer(BITMAP *sprite)
{
    scale_pointer(sprite);
}

// The library's timer stays: its GDI driver shows its own screen by it
// while the game's window is not open.
bool pointer_timer_stopped()
{
    return false;
}
