// SPDX-License-Identifier: MIT
#include "platform/scaled_window.h"

#include <allegro.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/points_regions_colours.h"
#include "platform/x_lock.h"

// The library's X state, through its installed headers, read as the 4.4
// release lays it out; any other release keeps the library's own window.
#if ALLEGRO_VERSION == 4 && ALLEGRO_SUB_VERSION == 4
#define KESMORA_SCALED_WINDOW 1
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xalleg.h>
#include <X11/Xcursor/Xcursor.h>
#include <X11/extensions/XShm.h>
#endif

// Room left on the screen for the window manager's frame and a panel.
constexpr int frame_room = 80;
constexpr int picture_w = 800, picture_h = 600;

int largest_scale_fitting(int screen_w, int screen_h)
{
    return std::max(1, std::min((screen_w - frame_room) / picture_w, (screen_h - frame_room) / picture_h));
}

#ifdef KESMORA_SCALED_WINDOW

namespace
{
// The one scaled window: its X window, its image and where the picture sits.
struct scaled_state
{
    Window window = None;
    GC gc = nullptr;
    XImage *image = nullptr;
    XShmSegmentInfo shm{};
    bool shared = false;
    bool borrowed = false;  // the library's own image, shown as it is at 1 x
    picture_place place;
    int windowed_scale = 1;
    bool fullscreen = false;
    unsigned layout = 0;  // counts the window's layouts
    BITMAP *pointer = nullptr;  // the pointer's sprite, drawn at the scale
    Cursor cursor = None;
    void (*library_screen_to_buffer)(int, int, int, int) = nullptr;  // none on a display of the picture's depth
    void (*library_mouse_interrupt)(int, int, int, int, int) = nullptr;
    void (*library_drawing_mode)() = nullptr;
    void (*library_redrawer)(int, int, int, int) = nullptr;
    void (*library_input_handler)() = nullptr;
};
scaled_state scaled;  // the scaled window, opened once
region last_changed{};  // the library's last changed region, as it names it
region last_scaled{};   // the part of it to send: pixels that differed, or were painted over
region painted{};       // bounds of what was painted into the window since it was last sent
std::mutex reading;     // held while input is read without the X lock; closing waits for it

// The first picture row of the scaled image's block row for picture row y.
template <typename pixel> pixel *scaled_row(int y)
{
    char *line = scaled.image->data + (scaled.place.y + y * scaled.place.scale) * scaled.image->bytes_per_line;
    return reinterpret_cast<pixel *>(line) + scaled.place.x;
}

template <typename pixel> const pixel *library_row(int y)
{
    return reinterpret_cast<const pixel *>(_xwin.ximage->data + y * _xwin.ximage->bytes_per_line);
}

// The library's screen bitmap as the window last had it, row after row: a
// change is found against it. Every pass of an animation copies the whole
// picture to the screen, while a step changes a strip of it.
std::vector<unsigned char> sent;
int sent_pixel_bytes = 2;

void keep_sent_screen()
{
    sent_pixel_bytes = BYTES_PER_PIXEL(_xwin.screen_depth);
    const size_t row_bytes = static_cast<size_t>(picture_w) * sent_pixel_bytes;
    sent.resize(row_bytes * picture_h);
    for (int row = 0; row < picture_h; ++row)
        std::copy_n(_xwin.screen_line[row], row_bytes, sent.begin() + row * row_bytes);
}

// The part of a region whose pixels differ from what was sent, which from
// now on counts as sent; empty when none do.
region changed_part(int x, int y, int w, int h)
{
    const int bytes = sent_pixel_bytes;
    int left = x + w, right = x - 1, top = -1, bottom = -1;
    for (int row = y; row < y + h; ++row) {
        const unsigned char *now = _xwin.screen_line[row] + x * bytes, *end = now + w * bytes;
        unsigned char *was = sent.data() + (static_cast<size_t>(row) * picture_w + x) * bytes;
        const unsigned char *first = std::mismatch(now, end, was).first;
        if (first == end)
            continue;
        const unsigned char *last = end - 1;
        while (*last == was[last - now])
            --last;
        const int i = static_cast<int>(first - now) / bytes, j = static_cast<int>(last - now) / bytes;
        std::copy(now + i * bytes, now + (j + 1) * bytes, was + i * bytes);
        left = std::min(left, x + i);
        right = std::max(right, x + j);
        top = top < 0 ? row : top;
        bottom = row;
    }
    return top < 0 ? region{} : region{left, top, right - left + 1, bottom - top + 1};
}

// Copies picture rows [y, y + h) and columns [x, x + w) of the library's
// image into the scaled image, each pixel an s x s block.
template <typename pixel> void scale_rows(int x, int y, int w, int h)
{
    const int s = scaled.place.scale;
    for (int row = y; row < y + h; ++row) {
        const pixel *src = library_row<pixel>(row) + x;
        pixel *dst = scaled_row<pixel>(row) + x * s;
        for (int i = 0; i < w; ++i)
            std::fill_n(dst + i * s, s, src[i]);
        char *first_line = reinterpret_cast<char *>(dst);
        for (int k = 1; k < s; ++k)
            std::copy_n(first_line, w * s * sizeof(pixel), first_line + k * scaled.image->bytes_per_line);
    }
}

// Copies a picture region into the scaled image; at 1 x the library's image is shown as it is.
void scale_region(const region &r)
{
    if (scaled.borrowed || r.w <= 0)
        return;
    if (_xwin.ximage->bits_per_pixel == 16)
        scale_rows<unsigned short>(r.x, r.y, r.w, r.h);
    else
        scale_rows<unsigned int>(r.x, r.y, r.w, r.h);
}

// Puts a rectangle of the window from the scaled image.
void put_window_area(int x, int y, int w, int h)
{
    if (scaled.shared)
        XShmPutImage(_xwin.display, scaled.window, scaled.gc, scaled.image, x, y, x, y, w, h, False);
    else
        XPutImage(_xwin.display, scaled.window, scaled.gc, scaled.image, x, y, x, y, w, h);
}

// The library asks for a region of its window to be shown: the region it
// has just changed (in the picture), of which only the part found changed
// is sent, or one uncovered (in the window), which is rare: then the whole
// window is shown again.
void redraw_window(int x, int y, int w, int h)
{
    const x_lock hold;  // also reached from the input thread, reading without it
    const region &c = last_changed;
    const int s = scaled.place.scale;
    if (c.w > 0 && x == c.x && y == c.y && w == c.w && h == c.h) {
        if (last_scaled.w > 0)
            put_window_area(scaled.place.x + last_scaled.x * s, scaled.place.y + last_scaled.y * s,
                            last_scaled.w * s, last_scaled.h * s);
    }
    else {
        put_window_area(0, 0, scaled.image->width, scaled.image->height);
        painted = {};
    }
    last_changed = {};
}

// The library calls this, under its X lock, for every region of its screen
// that changed, and then the window redrawer for the same region.
void copy_changed_region(int x, int y, int w, int h)
{
    if (scaled.library_screen_to_buffer)
        scaled.library_screen_to_buffer(x, y, w, h);
    last_changed = {x, y, w, h};
    last_scaled = {};
    x = std::max(x, 0);
    y = std::max(y, 0);
    w = std::min(w, picture_w - x);
    h = std::min(h, picture_h - y);
    if (w <= 0 || h <= 0)
        return;
    last_scaled = changed_part(x, y, w, h);
    scale_region(last_scaled);
    const region repainted = overlap(painted, {x, y, w, h});
    if (repainted.w > 0) {
        last_scaled = joined(last_scaled, repainted);
        if (repainted.w == painted.w && repainted.h == painted.h)
            painted = {};
    }
}

// The library moves its pointer by the distance from where it last put it
// (a picture position) to the event's place in the window. The event's place
// is mapped back into the picture, so the library lands on that picture pixel.
// A button or a wheel comes with no distance and no place: the pointer stays.
void map_pointer_motion(int dx, int dy, int dz, int dw, int buttons)
{
    const x_lock hold;  // the input thread reads without it
    if (dx == 0 && dy == 0) {
        scaled.library_mouse_interrupt(0, 0, dz, dw, buttons);
        return;
    }
    const int s = scaled.place.scale;
    const int wx = _mouse_x + dx, wy = _mouse_y + dy;
    const int px = std::clamp((wx - scaled.place.x) / s, 0, picture_w - 1);
    const int py = std::clamp((wy - scaled.place.y) / s, 0, picture_h - 1);
    scaled.library_mouse_interrupt(px - _mouse_x, py - _mouse_y, dz, dw, buttons);
}

// The library's input thread reads the X connection every 10 ms holding the
// X lock, and first waits for a round trip to the server. On a remote display
// the lock is held for that whole trip, and every frame drawn meanwhile waits
// behind it: with 15 ms each way a shift took a quarter longer. So the lock is
// let go while input is read; the handlers that reach the window or the
// pointer (the redraw, the pointer's mapping, fullscreen) take it themselves,
// and the rest of the library's handling only notes keys and buttons.
void read_input_without_lock()
{
    std::unique_lock<std::mutex> hold(reading, std::try_to_lock);
    if (!hold.owns_lock()) {  // the window is closing
        scaled.library_input_handler();
        return;
    }
    XUNLOCK();
    scaled.library_input_handler();
    XLOCK();
}

bool local_display()
{
    const char *name = DisplayString(_xwin.display);
    return name && name[0] == ':';
}

bool make_shared_image(int w, int h)
{
    if (!local_display() || !XShmQueryExtension(_xwin.display))
        return false;
    XImage *image = XShmCreateImage(_xwin.display, _xwin.visual, _xwin.ximage->depth, ZPixmap, nullptr,
                                    &scaled.shm, w, h);
    if (!image)
        return false;
    scaled.shm.shmid = shmget(IPC_PRIVATE, image->bytes_per_line * h, IPC_CREAT | 0600);
    if (scaled.shm.shmid < 0) {
        XDestroyImage(image);
        return false;
    }
    scaled.shm.shmaddr = image->data = static_cast<char *>(shmat(scaled.shm.shmid, nullptr, 0));
    scaled.shm.readOnly = False;
    const bool attached = image->data != reinterpret_cast<char *>(-1) && XShmAttach(_xwin.display, &scaled.shm);
    XSync(_xwin.display, False);
    // Marked for removal now: it goes when both sides have let go of it.
    shmctl(scaled.shm.shmid, IPC_RMID, nullptr);
    if (!attached) {
        XDestroyImage(image);
        return false;
    }
    scaled.image = image;
    return true;
}

void drop_image()
{
    if (!scaled.image || scaled.borrowed) {
        scaled.image = nullptr;
        scaled.borrowed = false;
        return;
    }
    if (scaled.shared) {
        XShmDetach(_xwin.display, &scaled.shm);
        shmdt(scaled.shm.shmaddr);
        scaled.image->data = nullptr;
    }
    XDestroyImage(scaled.image);
    scaled.image = nullptr;
}

void make_plain_image(int w, int h)
{
    const XImage *model = _xwin.ximage;
    char *data = static_cast<char *>(calloc(static_cast<size_t>(h) * w * (model->bits_per_pixel / 8), 1));
    scaled.image = XCreateImage(_xwin.display, _xwin.visual, model->depth, ZPixmap, 0, data, w, h,
                                model->bits_per_pixel, 0);
}

void resize_library_window(int w, int h)
{
    XSizeHints *hints = XAllocSizeHints();
    hints->flags = PMinSize | PMaxSize | PBaseSize;
    hints->min_width = hints->max_width = hints->base_width = w;
    hints->min_height = hints->max_height = hints->base_height = h;
    XSetWMNormalHints(_xwin.display, _xwin.wm_window, hints);
    XFree(hints);
    if (scaled.fullscreen)
        XMoveResizeWindow(_xwin.display, _xwin.wm_window, 0, 0, w, h);  // without a window manager
    else
        XResizeWindow(_xwin.display, _xwin.wm_window, w, h);
    XResizeWindow(_xwin.display, _xwin.window, w, h);
}

// The pointer's sprite as an X cursor, each pixel an s x s block; the mask
// colour is see-through.
void scale_cursor()
{
    BITMAP *sprite = scaled.pointer;
    if (!sprite || scaled.window == None)
        return;
    const int s = scaled.place.scale;
    XcursorImage *image = XcursorImageCreate(sprite->w * s, sprite->h * s);
    if (!image)
        return;
    image->xhot = mouse_x_focus * s + s / 2;
    image->yhot = mouse_y_focus * s + s / 2;
    const int mask = bitmap_mask_color(sprite);
    for (int y = 0; y < sprite->h * s; ++y)
        for (int x = 0; x < sprite->w * s; ++x) {
            const int c = getpixel(sprite, x / s, y / s);
            image->pixels[y * sprite->w * s + x] =
                c == mask ? 0 : 0xff000000u | (getr(c) << 16) | (getg(c) << 8) | static_cast<unsigned>(getb(c));
        }
    const Cursor cursor = XcursorImageLoadCursor(_xwin.display, image);
    XcursorImageDestroy(image);
    XDefineCursor(_xwin.display, scaled.window, cursor);
    if (scaled.cursor != None)
        XFreeCursor(_xwin.display, scaled.cursor);
    scaled.cursor = cursor;
}

// Makes the window w x h with the picture centred in it at `scale`, black
// around, and shows the picture the library last had.
void lay_out(int w, int h, int scale)
{
    drop_image();
    // At 1 x the library's image is the window's picture already: no copy
    // of it is made or kept.
    scaled.borrowed = scale == 1 && w == picture_w && h == picture_h;
    if (scaled.borrowed)
        scaled.image = _xwin.ximage;
    else if (!make_shared_image(w, h))
        make_plain_image(w, h);
    scaled.shared = scaled.image && scaled.image->obdata;
    scaled.place.scale = scale;
    scaled.place.x = (w - picture_w * scale) / 2;
    scaled.place.y = (h - picture_h * scale) / 2;
    ++scaled.layout;
    resize_library_window(w, h);
    if (scaled.window != None) {
        XResizeWindow(_xwin.display, scaled.window, w, h);
        scale_region({0, 0, picture_w, picture_h});
        redraw_window(0, 0, w, h);
        scale_cursor();
    }
}

// Asks the window manager for its standard fullscreen state, or to leave it.
void ask_fullscreen_state(bool on)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = _xwin.wm_window;
    event.xclient.message_type = XInternAtom(_xwin.display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = on ? 1 : 0;  // add or remove
    event.xclient.data.l[1] = static_cast<long>(XInternAtom(_xwin.display, "_NET_WM_STATE_FULLSCREEN", False));
    event.xclient.data.l[3] = 1;  // a normal application
    XSendEvent(_xwin.display, DefaultRootWindow(_xwin.display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

// On a display of the picture's own depth the library draws straight into
// its X image, and sends solid lines and fills to its own window itself,
// past the hooks. With that shortcut off, every change reaches the hooks.
void keep_drawing_in_the_image()
{
    if (scaled.library_drawing_mode)
        scaled.library_drawing_mode();
    _xwin.drawing_mode_ok = FALSE;
}

// The library's image holds the picture as the display takes it: converted
// by the library's copy, or drawn into directly when the depths match.
bool can_scale()
{
    return gfx_driver && gfx_driver->id == GFX_XWINDOWS && _xwin.display && _xwin.window != None && _xwin.ximage &&
           (_xwin.screen_to_buffer || _xwin.matching_formats) &&
           (_xwin.ximage->bits_per_pixel == 16 || _xwin.ximage->bits_per_pixel == 32);
}
}  // namespace

bool open_scaled_window(int scale)
{
    acquire_screen();
    const bool can = can_scale();
    if (can) {
        const int w = picture_w * scale, h = picture_h * scale;
        scaled.windowed_scale = scale;
        lay_out(w, h, scale);
        // Input passes through to the library's window beneath.
        XSetWindowAttributes attributes{};
        attributes.background_pixel = BlackPixel(_xwin.display, _xwin.screen);
        attributes.event_mask = ExposureMask;
        scaled.window = XCreateWindow(_xwin.display, _xwin.window, 0, 0, w, h, 0, CopyFromParent, InputOutput,
                                      CopyFromParent, CWBackPixel | CWEventMask, &attributes);
        scaled.gc = XCreateGC(_xwin.display, scaled.window, 0, nullptr);
        scaled.place.window = scaled.window;
        XMapWindow(_xwin.display, scaled.window);
        scale_region({0, 0, picture_w, picture_h});
        keep_sent_screen();
        scaled.library_screen_to_buffer = _xwin.screen_to_buffer;
        _xwin.screen_to_buffer = copy_changed_region;
        scaled.library_redrawer = _xwin_window_redrawer;
        _xwin_window_redrawer = redraw_window;
        scaled.library_mouse_interrupt = _xwin_mouse_interrupt;
        _xwin_mouse_interrupt = map_pointer_motion;
        scaled.library_input_handler = _xwin_input_handler ? _xwin_input_handler : _xwin_private_handle_input;
        _xwin_input_handler = read_input_without_lock;
        scaled.library_drawing_mode = gfx_driver->drawing_mode;
        gfx_driver->drawing_mode = keep_drawing_in_the_image;
        keep_drawing_in_the_image();
        XFlush(_xwin.display);
    }
    release_screen();
    return can;
}

void close_scaled_window()
{
    if (scaled.window == None)
        return;
    // Taken before the X lock, which the input thread takes again inside it.
    std::lock_guard<std::mutex> no_reading(reading);
    acquire_screen();
    _xwin_input_handler = scaled.library_input_handler;
    _xwin.screen_to_buffer = scaled.library_screen_to_buffer;
    _xwin_window_redrawer = scaled.library_redrawer;
    _xwin_mouse_interrupt = scaled.library_mouse_interrupt;
    gfx_driver->drawing_mode = scaled.library_drawing_mode;
    drop_image();
    if (scaled.cursor != None)
        XFreeCursor(_xwin.display, scaled.cursor);
    XFreeGC(_xwin.display, scaled.gc);
    XDestroyWindow(_xwin.display, scaled.window);
    XFlush(_xwin.display);
    scaled = {};
    release_screen();
}

void flush_scaled_window()
{
    acquire_screen();
    XFlush(_xwin.display);
    release_screen();
}

// The caller holds the library's X lock.
void set_fullscreen(bool on)
{
    if (scaled.window == None || on == scaled.fullscreen)
        return;
    scaled.fullscreen = on;
    ask_fullscreen_state(on);
    if (on) {
        const int w = DisplayWidth(_xwin.display, _xwin.screen), h = DisplayHeight(_xwin.display, _xwin.screen);
        lay_out(w, h, std::max(1, std::min(w / picture_w, h / picture_h)));
    } else {
        const int s = scaled.windowed_scale;
        lay_out(picture_w * s, picture_h * s, s);
    }
    XFlush(_xwin.display);
}

bool is_fullscreen()
{
    return scaled.fullscreen;
}

void scale_pointer(BITMAP *sprite)
{
    acquire_screen();
    scaled.pointer = sprite;
    scale_cursor();
    XFlush(_xwin.display);
    release_screen();
}

unsigned window_layout()
{
    return scaled.layout;
}

void window_painted(const region &r)
{
    painted = joined(painted, r);
}

#else

void set_fullscreen(bool)
{
}

bool is_fullscreen()
{
    return false;
}

void scale_pointer(BITMAP *)
{
}

unsigned window_layout()
{
    return 0;
}

void window_painted(const region &)
{
}


bool open_scaled_window(int)
{
    return false;
}

void close_scaled_window()
{
}

void flush_scaled_window()
{
}

#endif

bool scaled_window_open()
{
    return scaled_picture_place().window != 0;
}

picture_place scaled_picture_place()
{
#ifdef KESMORA_SCALED_WINDOW
    return scaled.place;
#else
    return {};
#endif
}
