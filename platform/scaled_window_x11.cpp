// SPDX-License-Identifier: MIT
#include "platform/scaled_window.h"

#include <allegro.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <vector>

#include <X11/Xcursor/Xcursor.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include "platform/library_x11.h"
#include "platform/points_regions_colours.h"
#include "platform/screen_changes.h"

namespace
{
// The one scaled window: its X window, its image and where the picture sits.
struct scaled_state
{
    library_x_window x;
    Window window = None;
    GC gc = nullptr;
    XImage *image = nullptr;
    XShmSegmentInfo shm{};
    bool shared = false;
    bool borrowed = false;  // the library's own image, free at 1 x since the game draws elsewhere
    picture_place place;
    int bits_per_pixel = 0;  // of the display's images
    int windowed_scale = 1;
    bool fullscreen = false;
    unsigned layout = 0;        // counts the window's layouts
    BITMAP *pointer = nullptr;  // the pointer's sprite, drawn at the scale
    Cursor cursor = None;
};
scaled_state scaled;  // the scaled window, opened once
region painted{};     // bounds of what was painted into the window since it was last sent

// How the screen's 16-bit colours become the window's pixels: the same
// layout as the display's (nothing to do), the common 8-8-8 one (a table for
// each byte of the colour, added), or any other (a table for every colour).
enum class pixel_mapping
{
    same,
    by_bytes,
    by_colour
};
pixel_mapping mapping = pixel_mapping::same;
std::vector<unsigned> high_byte_pixels, low_byte_pixels, colour_pixels;

// The screen as the window last had it: a change is found against it.
sent_screen sent;

// The library shows its 16-bit screen on another display as follows, and the
// window must show the very same pixels.
//
// On the common 8-8-8 display its table-driven copy widens red and blue by
// the library's own rounding and green by steps of 32 and 4 with a few ones
// added on the way.
unsigned widened_green(unsigned g)
{
    unsigned high = (g >> 3) << 5, low = (g & 7) << 2;
    high += high >= 68;
    high += high >= 160;
    low += low == 0x1c;
    return high + low;
}

unsigned long common_display_pixel(unsigned r, unsigned g, unsigned b)
{
    return static_cast<unsigned long>(_rgb_scale_5[r]) << 16 | widened_green(g) << 8 | _rgb_scale_5[b];
}

// On any other display each channel is spread over its mask, rounded down.
unsigned long channel_pixel(unsigned value, int bits, unsigned long mask)
{
    const int shift = std::countr_zero(mask);
    const unsigned long top = mask >> shift;
    return (top * value / ((1u << bits) - 1)) << shift;
}

unsigned colour_channel(unsigned c, int shift, unsigned bits)
{
    return (c >> shift) & ((1u << bits) - 1);
}

unsigned channel_mapped_pixel(unsigned c, const Visual *v)
{
    return static_cast<unsigned>(channel_pixel(colour_channel(c, _rgb_r_shift_16, 5), 5, v->red_mask) |
                                 channel_pixel(colour_channel(c, _rgb_g_shift_16, 6), 6, v->green_mask) |
                                 channel_pixel(colour_channel(c, _rgb_b_shift_16, 5), 5, v->blue_mask));
}

void map_window_pixels(const Visual *v, int bits_per_pixel)
{
    high_byte_pixels.clear();
    low_byte_pixels.clear();
    colour_pixels.clear();
    const bool same = bits_per_pixel == 16 && v->red_mask == 0x1fu << _rgb_r_shift_16 &&
                      v->green_mask == 0x3fu << _rgb_g_shift_16 && v->blue_mask == 0x1fu << _rgb_b_shift_16;
    // Red in the high byte, blue in the low one, green across both.
    const bool common = bits_per_pixel == 32 && v->red_mask == 0xff0000 && v->green_mask == 0xff00 &&
                        v->blue_mask == 0xff && _rgb_r_shift_16 == 11 && _rgb_g_shift_16 == 5 && _rgb_b_shift_16 == 0;
    if (same) {
        mapping = pixel_mapping::same;
    } else if (common) {
        mapping = pixel_mapping::by_bytes;
        for (unsigned byte = 0; byte < 256; ++byte) {
            high_byte_pixels.push_back(static_cast<unsigned>(common_display_pixel(byte >> 3, (byte & 7) << 3, 0)));
            low_byte_pixels.push_back(static_cast<unsigned>(common_display_pixel(0, byte >> 5, byte & 0x1f)));
        }
    } else {
        mapping = pixel_mapping::by_colour;
        for (unsigned c = 0; c < 1u << 16; ++c)
            colour_pixels.push_back(channel_mapped_pixel(c, v));
    }
}

unsigned mapped_pixel(unsigned short c)
{
    switch (mapping) {
    case pixel_mapping::same:
        return c;
    case pixel_mapping::by_bytes:
        return high_byte_pixels[c >> 8] + low_byte_pixels[c & 0xff];
    case pixel_mapping::by_colour:
        break;
    }
    return colour_pixels[c];
}

// The first row of the scaled image's block row for picture row y.
template <typename pixel> pixel *scaled_row(int y)
{
    char *line = scaled.image->data + (scaled.place.y + y * scaled.place.scale) * scaled.image->bytes_per_line;
    return reinterpret_cast<pixel *>(line) + scaled.place.x;
}

// Copies a region of the screen into the scaled image in the window's
// pixels, each picture pixel an s x s block.
template <typename pixel> void scale_rows(const region &r)
{
    const int s = scaled.place.scale;
    for (int row = r.y; row < r.y + r.h; ++row) {
        const unsigned short *src = pixel_row(screen, row) + r.x;
        pixel *dst = scaled_row<pixel>(row) + r.x * s;
        for (int i = 0; i < r.w; ++i)
            std::fill_n(dst + i * s, s, static_cast<pixel>(mapped_pixel(src[i])));
        char *first_line = reinterpret_cast<char *>(dst);
        for (int k = 1; k < s; ++k)
            std::copy_n(first_line, r.w * s * sizeof(pixel), first_line + k * scaled.image->bytes_per_line);
    }
}

void scale_region(const region &r)
{
    if (r.w <= 0)
        return;
    if (scaled.image->bits_per_pixel == 16)
        scale_rows<unsigned short>(r);
    else
        scale_rows<unsigned int>(r);
}

// Puts a rectangle of the window from the scaled image.
void put_window_area(int x, int y, int w, int h)
{
    if (scaled.shared)
        XShmPutImage(scaled.x.display, scaled.window, scaled.gc, scaled.image, x, y, x, y, w, h, False);
    else
        XPutImage(scaled.x.display, scaled.window, scaled.gc, scaled.image, x, y, x, y, w, h);
}

void put_picture_area(const region &r)
{
    const int s = scaled.place.scale;
    put_window_area(scaled.place.x + r.x * s, scaled.place.y + r.y * s, r.w * s, r.h * s);
}

// A part of the window was uncovered on the display, which is rare: the
// whole window is shown again. Called with the X lock held.
void redraw_window(int, int, int, int)
{
    put_window_area(0, 0, scaled.image->width, scaled.image->height);
    painted = {};
}

bool local_display()
{
    const char *name = DisplayString(scaled.x.display);
    return name && name[0] == ':';
}

bool make_shared_image(int w, int h)
{
    Display *d = scaled.x.display;
    if (!local_display() || !XShmQueryExtension(d))
        return false;
    XImage *image = XShmCreateImage(d, scaled.x.visual, scaled.x.depth, ZPixmap, nullptr, &scaled.shm, w, h);
    if (!image)
        return false;
    scaled.shm.shmid = shmget(IPC_PRIVATE, image->bytes_per_line * h, IPC_CREAT | 0600);
    if (scaled.shm.shmid < 0) {
        XDestroyImage(image);
        return false;
    }
    scaled.shm.shmaddr = image->data = static_cast<char *>(shmat(scaled.shm.shmid, nullptr, 0));
    scaled.shm.readOnly = False;
    const bool attached = image->data != reinterpret_cast<char *>(-1) && XShmAttach(d, &scaled.shm);
    XSync(d, False);
    // Marked for removal now: it goes when both sides have let go of it.
    shmctl(scaled.shm.shmid, IPC_RMID, nullptr);
    if (!attached) {
        XDestroyImage(image);
        return false;
    }
    scaled.image = image;
    return true;
}

void make_plain_image(int w, int h)
{
    scaled.image = XCreateImage(scaled.x.display, scaled.x.visual, scaled.x.depth, ZPixmap, 0, nullptr, w, h, 32, 0);
    if (scaled.image)
        scaled.image->data = static_cast<char *>(calloc(static_cast<size_t>(scaled.image->bytes_per_line) * h, 1));
}

void drop_image()
{
    if (!scaled.image || scaled.borrowed) {
        scaled.image = nullptr;
        scaled.borrowed = false;
        return;
    }
    if (scaled.shared) {
        XShmDetach(scaled.x.display, &scaled.shm);
        shmdt(scaled.shm.shmaddr);
        scaled.image->data = nullptr;
    }
    XDestroyImage(scaled.image);
    scaled.image = nullptr;
}

void resize_library_window(int w, int h)
{
    Display *d = scaled.x.display;
    XSizeHints *hints = XAllocSizeHints();
    hints->flags = PMinSize | PMaxSize | PBaseSize;
    hints->min_width = hints->max_width = hints->base_width = w;
    hints->min_height = hints->max_height = hints->base_height = h;
    XSetWMNormalHints(d, scaled.x.frame, hints);
    XFree(hints);
    if (scaled.fullscreen)
        XMoveResizeWindow(d, scaled.x.frame, 0, 0, w, h);  // without a window manager
    else
        XResizeWindow(d, scaled.x.frame, w, h);
    XResizeWindow(d, scaled.x.window, w, h);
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
    const Cursor cursor = XcursorImageLoadCursor(scaled.x.display, image);
    XcursorImageDestroy(image);
    XDefineCursor(scaled.x.display, scaled.window, cursor);
    if (scaled.cursor != None)
        XFreeCursor(scaled.x.display, scaled.cursor);
    scaled.cursor = cursor;
}

// Makes the window w x h with the picture centred in it at `scale`, black
// around, and shows the picture the screen holds.
void lay_out(int w, int h, int scale)
{
    drop_image();
    // At 1 x the library's image of its window is as large as the picture
    // and otherwise unused: no image of the window's own is made.
    XImage *library_image = library_window_image();
    scaled.borrowed = scale == 1 && w == screen_width && h == screen_height && library_image &&
                      library_image->bits_per_pixel == scaled.bits_per_pixel;
    if (scaled.borrowed) {
        scaled.image = library_image;
        scaled.shared = library_image->obdata != nullptr;
    } else {
        scaled.shared = make_shared_image(w, h);
        if (!scaled.shared)
            make_plain_image(w, h);
    }
    scaled.place.scale = scale;
    scaled.place.x = (w - screen_width * scale) / 2;
    scaled.place.y = (h - screen_height * scale) / 2;
    ++scaled.layout;
    map_library_pointer(scale, scaled.place.x, scaled.place.y);
    resize_library_window(w, h);
    if (scaled.window != None) {
        XResizeWindow(scaled.x.display, scaled.window, w, h);
        scale_region({0, 0, screen_width, screen_height});
        redraw_window(0, 0, w, h);
        scale_cursor();
    }
}

// Asks the window manager for its standard fullscreen state, or to leave it.
void ask_fullscreen_state(bool on)
{
    Display *d = scaled.x.display;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = scaled.x.frame;
    event.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = on ? 1 : 0;  // add or remove
    event.xclient.data.l[1] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False));
    event.xclient.data.l[3] = 1;  // a normal application
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

// The screen's colours mapped on a true-colour display of 16 or 32 bits a pixel.
bool can_scale()
{
    if (!library_x_state(scaled.x) || scaled.x.visual->c_class != TrueColor || bitmap_color_depth(screen) != colour_depth ||
        screen->w != screen_width || screen->h != screen_height)
        return false;
    int count = 0;
    XPixmapFormatValues *formats = XListPixmapFormats(scaled.x.display, &count);
    int bits = 0;
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == scaled.x.depth)
            bits = formats[i].bits_per_pixel;
    XFree(formats);
    scaled.bits_per_pixel = bits;
    return bits == 16 || bits == 32;
}

void open_window_over_library(int scale)
{
    const x_lock hold;
    map_window_pixels(scaled.x.visual, scaled.bits_per_pixel);
    const int w = screen_width * scale, h = screen_height * scale;
    scaled.windowed_scale = scale;
    lay_out(w, h, scale);
    // Input passes through to the library's window beneath.
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(scaled.x.display, scaled.x.screen);
    attributes.event_mask = ExposureMask;
    scaled.window = XCreateWindow(scaled.x.display, scaled.x.window, 0, 0, w, h, 0, CopyFromParent, InputOutput,
                                  CopyFromParent, CWBackPixel | CWEventMask, &attributes);
    scaled.gc = XCreateGC(scaled.x.display, scaled.window, 0, nullptr);
    scaled.place.window = scaled.window;
    XMapWindow(scaled.x.display, scaled.window);
    scale_region({0, 0, screen_width, screen_height});
    keep_sent_screen(sent, screen);
    redraw_library_window_with(redraw_window);
    XFlush(scaled.x.display);
}
}  // namespace

bool open_scaled_window(int scale)
{
    if (!take_over_screen())
        return false;
    if (scale <= 0 || !can_scale())
        return false;
    open_window_over_library(scale);
    return true;
}

void show_screen_area(const region &area)
{
    const region r = area_to_scale(area, scaled.window != None);
    if (r.w <= 0)
        return;
    const x_lock hold;
    region changed = changed_part(sent, screen, r);
    scale_region(changed);
    // What was painted straight into the window goes back to the picture.
    const region repainted = overlap(painted, r);
    if (repainted.w > 0) {
        changed = joined(changed, repainted);
        if (repainted.w == painted.w && repainted.h == painted.h)
            painted = {};
    }
    if (changed.w > 0)
        put_picture_area(changed);
}

void close_scaled_window()
{
    if (!library_own_screen())
        return;
    restore_library_input();
    if (scaled.window != None) {
        const x_lock hold;
        drop_image();
        if (scaled.cursor != None)
            XFreeCursor(scaled.x.display, scaled.cursor);
        XFreeGC(scaled.x.display, scaled.gc);
        XDestroyWindow(scaled.x.display, scaled.window);
        XFlush(scaled.x.display);
    }
    scaled = {};
    // The library's pointer may still be shown on the game's bitmap.
    show_mouse(nullptr);
    give_back_screen();
}

void flush_scaled_window()
{
    const x_lock hold;
    XFlush(scaled.x.display);
}

void set_fullscreen(bool on)
{
    const x_lock hold;
    if (scaled.window == None || on == scaled.fullscreen)
        return;
    scaled.fullscreen = on;
    ask_fullscreen_state(on);
    if (on) {
        Display *d = scaled.x.display;
        const int w = DisplayWidth(d, scaled.x.screen), h = DisplayHeight(d, scaled.x.screen);
        lay_out(w, h, largest_scale_within(w, h));
    } else {
        const int s = scaled.windowed_scale;
        lay_out(screen_width * s, screen_height * s, s);
    }
    XFlush(scaled.x.display);
}

bool is_fullscreen()
{
    return scaled.fullscreen;
}

void scale_pointer(BITMAP *sprite)
{
    if (scaled.window == None)
        return;
    const x_lock hold;
    scaled.pointer = sprite;
    scale_cursor();
    XFlush(scaled.x.display);
}

unsigned window_layout()
{
    return scaled.layout;
}

void window_painted(const region &r)
{
    painted = joined(painted, r);
}

unsigned long window_pixel(int colour)
{
    return mapped_pixel(static_cast<unsigned short>(colour));
}

bool scaled_window_open()
{
    return scaled.window != None;
}

picture_place scaled_picture_place()
{
    return scaled.place;
}

// The library's pointer is mapped into the picture already.
point pointer_in_picture()
{
    return {mouse_x, mouse_y};
}
