// SPDX-License-Identifier: MIT
#include "platform/window_paint.h"

#include <allegro.h>

#include <algorithm>
#include <utility>

#include "platform/library_x.h"

namespace
{
// Screen colours and the window pixels the library showed for them.
std::vector<std::pair<int, unsigned long>> shown_colours;

// Null for a colour not yet noted. The pointer leads into the vector, so it holds only until the
// next colour is added.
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

// Every call into Xlib holds the library's lock: its background thread
// talks to the same connection.
struct x_lock
{
    x_lock() { acquire_screen(); }
    ~x_lock() { release_screen(); }
    // A copy would release the screen a second time for one acquire.
    x_lock(const x_lock &) = delete;
    x_lock &operator=(const x_lock &) = delete;
};
}  // namespace

// A pointer the library draws into the screen would be painted over: the
// X cursor floats above the window's pixels.
bool can_paint_window()
{
    // The order matters: gfx_driver is tested before its id is read. The ximage is required
    // because note_shown_colour reads pixels from it.
    return gfx_driver && gfx_driver->id == GFX_XWINDOWS && (gfx_capabilities & GFX_HW_CURSOR) && _xwin.display &&
           _xwin.window != None && _xwin.ximage;
}

void note_shown_colour(point at)
{
    const x_lock lock;
    // The same place is read from the screen bitmap and from the library's window image, which
    // pairs a colour with its pixel. The first pair noted for a colour stays.
    const int colour = getpixel(screen, at.x, at.y);
    const unsigned long pixel = XGetPixel(_xwin.ximage, at.x, at.y);
    if (!window_pixel(colour))
        shown_colours.emplace_back(colour, pixel);
}

bool knows_window_colour(int colour)
{
    return window_pixel(colour) != nullptr;
}

void shape_stencil(window_stencil &stencil, const std::vector<region> &rects, const region &bounds)
{
    std::vector<XRectangle> clip;
    clip.reserve(rects.size());
    for (const region &r : rects)
        clip.push_back({static_cast<short>(r.x), static_cast<short>(r.y), static_cast<unsigned short>(r.w),
                        static_cast<unsigned short>(r.h)});
    // With no rectangles the bounds get zero width, which paint_stencils takes as nothing to
    // paint.
    stencil.bounds = rects.empty() ? region{} : bounds;
    const x_lock lock;
    // The context is made once and kept; shaping the stencil again replaces only its clip.
    if (!stencil.gc)
        stencil.gc = XCreateGC(_xwin.display, _xwin.window, 0, nullptr);
    XSetClipRectangles(_xwin.display, gc_of(stencil), 0, 0, clip.data(), static_cast<int>(clip.size()), Unsorted);
}

void paint_stencils(std::initializer_list<stencil_paint> paints)
{
    const x_lock lock;
    for (const stencil_paint &p : paints) {
        const unsigned long *pixel = window_pixel(p.colour);
        const window_stencil &s = *p.stencil;
        // A colour never passed through note_shown_colour has no known pixel, so its stencil is
        // skipped and the others are still painted.
        if (!pixel || !s.gc || s.bounds.w == 0)
            continue;
        XSetForeground(_xwin.display, gc_of(s), *pixel);
        // One rectangle over the whole bounds is enough, since the server cuts it to the clip.
        // Bounds smaller than the shape would leave part of it unpainted.
        XFillRectangle(_xwin.display, _xwin.window, gc_of(s), s.bounds.x, s.bounds.y, static_cast<unsigned>(s.bounds.w),
                       static_cast<unsigned>(s.bounds.h));
    }
    // Xlib buffers requests; this sends them without waiting for the server to handle them.
    XFlush(_xwin.display);
}

void drop_stencil(window_stencil &stencil)
{
    if (stencil.gc) {
        const x_lock lock;
        XFreeGC(_xwin.display, gc_of(stencil));
    }
    // Clearing gc makes a second drop harmless and lets shape_stencil create a new context later.
    stencil = {};
}
