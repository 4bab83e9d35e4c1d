// SPDX-License-Identifier: MIT
#include "platform/fatal_failure.h"

#include <allegro.h>

#include <cstdio>
#include <cstdlib>

#include "platform/graphics.h"
#include "platform/scaled_window.h"

// Set once the game's window is open: a failure then also shows a message box.
static bool window_open;

void show_failures_in_window()
{
    window_open = true;
}

[[noreturn]] static void stop_with_message(const char *opening, const char *what, const char *path)
{
    char message[512];
    if (path)
        std::snprintf(message, sizeof message, "Kesmora %s: %s \"%s\".\n", opening, what, path);
    else
        std::snprintf(message, sizeof message, "Kesmora %s: %s.\n", opening, what);
    std::fputs(message, stderr);
    // Out before the box waits: Windows' C library buffers stderr in a file.
    std::fflush(stderr);
    if (window_open) {
        close_scaled_window();
        set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
        allegro_message("%s", message);
    }
    release_graphics();
    std::exit(EXIT_FAILURE);
}

void fail_startup(const char *what, const char *path)
{
    stop_with_message("cannot start", what, path);
}

void fail_playing(const char *what, const char *path)
{
    stop_with_message("cannot go on", what, path);
}
