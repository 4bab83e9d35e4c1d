// SPDX-License-Identifier: MIT
#include "platform/window_paint.h"

#include <allegro.h>

#include <algorithm>
#include <utility>

#include "platform/scaled_window.h"
#include "platform/x_lock.h"

// The library's X connection and image, through its installed headers, as
// the 4.4 release lays them out; elsewhere nothing is painted and the caller
// copies instead.
#if ALLEGRO_VERSION == 4 && ALLEGRO_SUB_VERSION == 4
#include <xalleg.h>


namespace
{
// Screen colours and the window pixels the library showed for them.
std::vector<std::pair<int, unsigned long>> shown_colours;

const unsigned long *window_pixel(int colour)
{
    auto known = std::find_if(shown_colours.begin(), shown_colours.end(),
                              [colour](const auto &c) { return c.first == colour; });
    return known == shown_colours.end() ? nullptr : &known->second;
}

GC gc_of(const window_stencil &stencil)
{
    return static_cast<GC>(stencil.gc);
}

}  // namespace

// A pointer the library draws into the screen would be painted over: the
// X cursor floats above the window's pixels. Painting goes into the scaled
// window, where the picture is shown.
bool can_paint_window()
{
    return scaled_window_open() && (gfx_capabilities & GFX_HW_CURSOR);
}

// A picture rectangle as the window shows it.
static XRectangle window_rectangle(const region &r)
{
    const picture_place p = scaled_picture_place();
    return {static_cast<short>(p.x + r.x * p.scale), static_cast<short>(p.y + r.y * p.scale),
            static_cast<unsigned short>(r.w * p.scale), static_cast<unsigned short>(r.h * p.scale)};
}

static Window painted_window()
{
    return scaled_picture_place().window;
}

void note_shown_colour(point at)
{
    const x_lock lock;
    const int colour = getpixel(screen, at.x, at.y);
    const unsigned long pixel = XGetPixel(_xwin.ximage, at.x, at.y);
    if (!window_pixel(colour))
        shown_colours.emplace_back(colour, pixel);
}

bool knows_window_colour(int colour)
{
    return window_pixel(colour) != nullptr;
}

// Clips the stencil's graphics context to its rectangles as the window
// shows them now. The caller holds the library's lock.
static void clip_stencil(window_stencil &stencil)
{
    std::vector<XRectangle> clip;
    clip.reserve(stencil.rects.size());
    for (const region &r : stencil.rects)
        clip.push_back(window_rectangle(r));
    if (!stencil.gc)
        stencil.gc = XCreateGC(_xwin.display, painted_window(), 0, nullptr);
    XSetClipRectangles(_xwin.display, gc_of(stencil), 0, 0, clip.data(), static_cast<int>(clip.size()), Unsorted);
    stencil.layout = window_layout();
}

void shape_stencil(window_stencil &stencil, const std::vector<region> &rects, const region &bounds)
{
    stencil.rects = rects;
    stencil.bounds = rects.empty() ? region{} : bounds;
    const x_lock lock;
    clip_stencil(stencil);
}

void paint_stencils(std::initializer_list<stencil_paint> paints)
{
    const x_lock lock;
    for (const stencil_paint &p : paints) {
        const unsigned long *pixel = window_pixel(p.colour);
        window_stencil &s = *p.stencil;
        if (!pixel || !s.gc || s.bounds.w == 0)
            continue;
        // Fullscreen came or went since the stencil was shaped.
        if (s.layout != window_layout())
            clip_stencil(s);
        XSetForeground(_xwin.display, gc_of(s), *pixel);
        const XRectangle b = window_rectangle(s.bounds);
        XFillRectangle(_xwin.display, painted_window(), gc_of(s), b.x, b.y, b.width, b.height);
        window_painted(s.bounds);
    }
    XFlush(_xwin.display);
}

void drop_stencil(window_stencil &stencil)
{
    if (stencil.gc) {
        const x_lock lock;
        XFreeGC(_xwin.display, gc_of(stencil));
    }
    stencil = {};
}

#else

bool can_paint_window()
{
    return false;
}

void note_shown_colour(point)
{
}

bool knows_window_colour(int)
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

#endif
