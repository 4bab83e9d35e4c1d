// SPDX-License-Identifier: MIT
// No display: the library runs without a system driver and the screen is a
// bitmap in memory that nothing shows.
#include "platform/window.h"

#include <cerrno>
#include <cstdlib>

#include "platform/fatal_failure.h"

void start_graphics_library()
{
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0)
        fail_startup("the graphics library did not start", nullptr);
}

void open_window(int width, int height, int depth)
{
    set_color_depth(depth);
    screen = create_bitmap(width, height);
    if (!screen)
        fail_startup("no memory for the screen", nullptr);
    clear_to_color(screen, 0);
}

void show_pointer()
{
}

void show_pointer(BITMAP *)
{
}

// No X cursor: nothing waits for a frame to be sent anywhere.
bool pointer_timer_stopped()
{
    return false;
}
