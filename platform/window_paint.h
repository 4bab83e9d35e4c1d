// SPDX-License-Identifier: MIT
// Painting flat colours straight into the game's X window. A shape keeps its
// outline in the X server, so each new colour costs one small request and no
// pixels from the game: the level-complete pulse recolours the board's grid
// 200 times a second this way. The screen bitmap does not see such painting;
// the caller copies the same pixels to the screen when it is done.
#pragma once

#include <initializer_list>
#include <vector>

#include "platform/points_regions_colours.h"

// A shape in the window: a clip of rectangles in the X server.
struct window_stencil
{
    void *gc = nullptr;  // the X graphics context holding the clip
    region bounds{};
    std::vector<region> rects;  // in the picture, to clip again at another scale
    unsigned layout = 0;        // the window's layout the clip was made for
};

// There is an X window to paint into, with the pointer above it.
bool can_paint_window();

// Gives the stencil its rectangles (which do not overlap) and the bounds
// that hold them.
void shape_stencil(window_stencil &stencil, const std::vector<region> &rects, const region &bounds);
// Fills each stencil in turn with its colour, as the window shows it, and
// sends the painting to the X server.
struct stencil_paint
{
    window_stencil *stencil;
    int colour;
};
void paint_stencils(std::initializer_list<stencil_paint> paints);
void drop_stencil(window_stencil &stencil);
