// SPDX-License-Identifier: MIT
// The window's picture is painted from the game's screen alone: the caller
// copies through the screen, which reaches the window with the next show.
#include "platform/window_paint.h"

bool can_paint_window()
{
    return false;
}

void shape_stencil(window_stencil &, const std::vector<region> &, const region &)
{
}

void paint_stencils(std::initializer_list<stencil_paint>)
{
}

void drop_stencil(window_stencil &stencil)
{
    stencil = {};
}
