// SPDX-License-Identifier: MIT
#include "platform/window_paint.h"

#include <allegro.h>

#include <X11/Xlib.h>

#include "platform/library_x11.h"
#include "platform/scaled_window.h"

namespace
{
Display *painted_display()
{
    library_x_window x;
    return library_x_state(x) ? x.display : nullptr;
}

Window painted_window()
{
    return scaled_picture_place().window;
}

GC gc_of(const window_stencil &stencil)
{
    return static_cast<GC>(stencil.gc);
}

// A picture rectangle as the window shows it.
XRectangle window_rectangle(const region &r)
{
    const picture_place p = scaled_picture_place();
    return {static_cast<short>(p.x + r.x * p.scale), static_cast<short>(p.y + r.y * p.scale),
            static_cast<unsigned short>(r.w * p.scale), static_cast<unsigned short>(r.h * p.scale)};
}

// Clips the stencil's graphics context to its rectangles as the window
// shows them now. The caller holds the library's lock.
void clip_stencil(window_stencil &stencil)
{
    std::vector<XRectangle> clip;
    clip.reserve(stencil.rects.size());
    for (const region &r : stencil.rects)
        clip.push_back(window_rectangle(r));
    if (!stencil.gc)
        stencil.gc = XCreateGC(painted_display(), painted_window(), 0, nullptr);
    XSetClipRectangles(painted_display(), gc_of(stencil), 0, 0, clip.data(), static_cast<int>(clip.size()),
                       Unsorted);
    stencil.layout = window_layout();
}
}  // namespace

// A pointer the library draws into the screen would be painted over: the
// X cursor floats above the window's pixels. Painting goes into the scaled
// window, where the picture is shown.
bool can_paint_window()
{
    return scaled_window_open() && (gfx_capabilities & GFX_HW_CURSOR);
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
    Display *d = painted_display();
    for (const stencil_paint &p : paints) {
        window_stencil &s = *p.stencil;
        if (!s.gc || s.bounds.w == 0)
            continue;
        // Fullscreen came or went since the stencil was shaped.
        if (s.layout != window_layout())
            clip_stencil(s);
        XSetForeground(d, gc_of(s), window_pixel(p.colour));
        const XRectangle b = window_rectangle(s.bounds);
        XFillRectangle(d, painted_window(), gc_of(s), b.x, b.y, b.width, b.height);
        window_painted(s.bounds);
    }
    XFlush(d);
}

void drop_stencil(window_stencil &stencil)
{
    if (stencil.gc) {
        const x_lock lock;
        XFreeGC(painted_display(), gc_of(stencil));
    }
    stencil = {};
}
