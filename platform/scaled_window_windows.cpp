// SPDX-License-Identifier: MIT
// The picture on Windows: the library's own window, made 800s x 600s (or the
// monitor's size, borderless, in fullscreen) and painted by the game from a
// device-independent bitmap of the picture, stretched s times by GDI. The
// library's screen is never drawn into while this window stands, so its
// driver never paints over it; pointer positions are the system's, in the
// window, divided here. On the plain way the library's driver paints its
// own screen at 1 x, and the pointer is still the game's and the system's.
#include "platform/scaled_window.h"

#include <allegro.h>
#include <winalleg.h>

#include <algorithm>
#include <cstdint>
#include <mutex>

#include "platform/library_windows.h"
#include "platform/points_regions_colours.h"
#include "platform/screen_changes.h"

namespace
{
struct scaled_state
{
    HWND window = nullptr;  // the library's, once the screen is the game's
    // The picture as the window shows it, 32 bits a pixel, in a memory
    // device context from which GDI stretches it.
    HDC picture_dc = nullptr;
    HBITMAP picture = nullptr;
    HGDIOBJ picture_before = nullptr;
    std::uint32_t *pixels = nullptr;
    picture_place place;
    int window_w = 0, window_h = 0;  // the client area
    int windowed_scale = 1;
    bool fullscreen = false;
    LONG_PTR windowed_style = 0;
    RECT windowed_rect{};
    unsigned layout = 0;
    BITMAP *pointer = nullptr;  // the pointer's sprite, drawn at the scale
    HCURSOR cursor = nullptr;   // the game's pointer; null for the system's arrow
};
scaled_state scaled;
// Held by whoever paints the window or changes the picture's place: the
// game's thread, the library's input thread (fullscreen) and its window
// thread (the window's own painting).
std::recursive_mutex painting;

sent_screen sent;

// The window's 32-bit pixel for each colour of the game's 16-bit screen.
std::uint32_t window_pixels[1 << 16];

void map_window_pixels()
{
    for (int c = 0; c < (1 << 16); ++c)
        window_pixels[c] = static_cast<std::uint32_t>(getr16(c)) << 16 | getg16(c) << 8 | getb16(c);
}

void convert_region(const region &r)
{
    for (int row = r.y; row < r.y + r.h; ++row) {
        const unsigned short *src = pixel_row(screen, row) + r.x;
        std::uint32_t *dst = scaled.pixels + row * screen_width + r.x;
        for (int i = 0; i < r.w; ++i)
            dst[i] = window_pixels[src[i]];
    }
}

void stretch_to(HDC dc, const region &r)
{
    const int s = scaled.place.scale;
    StretchBlt(dc, scaled.place.x + r.x * s, scaled.place.y + r.y * s, r.w * s, r.h * s, scaled.picture_dc, r.x,
               r.y, r.w, r.h, SRCCOPY);
}

// The black around the picture, in fullscreen.
void paint_border(HDC dc)
{
    const picture_place &p = scaled.place;
    const HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    const int right = p.x + screen_width * p.scale, bottom = p.y + screen_height * p.scale;
    const RECT parts[] = {{0, 0, scaled.window_w, p.y},
                          {0, bottom, scaled.window_w, scaled.window_h},
                          {0, p.y, p.x, bottom},
                          {right, p.y, scaled.window_w, bottom}};
    for (const RECT &part : parts)
        if (part.right > part.left && part.bottom > part.top)
            FillRect(dc, &part, black);
}

// GDI holds a thread's drawing back in a batch: the last frame of a slide
// would wait there for the next one. Wine then keeps a window's pixels in
// a surface of its own, sent to the display when some thread of the game
// looks for messages and finds none: the game's thread looks itself, or a
// picture drawn while no input comes would never be seen. It owns no
// window, but messages may still be posted to it (under Wine a keyboard
// layout request turns up there once keys are typed): each is taken, or
// every later look would find it again and no picture would be sent.
void send_drawing()
{
    GdiFlush();
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&message);
}

void paint_all(HDC dc)
{
    paint_border(dc);
    stretch_to(dc, {0, 0, screen_width, screen_height});
}

HCURSOR shown_cursor()
{
    return scaled.cursor ? scaled.cursor : LoadCursor(nullptr, IDC_ARROW);
}

void place_picture(int w, int h, int scale);

// The client area became w x h, as asked or as the window manager chose:
// the picture is placed in it again, at the fullscreen's fitting scale or
// the window's own.
void follow_size(HWND window, int w, int h)
{
    {
        const std::lock_guard<std::recursive_mutex> hold(painting);
        if (!scaled.picture_dc || w <= 0 || h <= 0 || (w == scaled.window_w && h == scaled.window_h))
            return;
    }
    place_picture(w, h, scaled.fullscreen ? largest_scale_within(w, h) : scaled.windowed_scale);
    InvalidateRect(window, nullptr, FALSE);
}

// Runs on the library's window thread before its own handling: the window's
// pointer is the game's, and its painting too unless it shows the library's
// screen. Zero stops the library's handling.
int before_library(HWND window, UINT message, WPARAM, LPARAM lparam, int *result)
{
    switch (message) {
    case WM_PAINT: {
        if (!scaled_window_open())
            return 1;
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(window, &ps);
        {
            const std::lock_guard<std::recursive_mutex> hold(painting);
            if (scaled.picture_dc)
                paint_all(dc);
        }
        EndPaint(window, &ps);
        *result = 0;
        return 0;
    }
    case WM_SIZE:
        follow_size(window, LOWORD(lparam), HIWORD(lparam));
        return 1;
    case WM_ERASEBKGND:
        if (!scaled_window_open())
            return 1;
        *result = 1;  // the painting covers it all
        return 0;
    case WM_SETCURSOR:
        if (LOWORD(lparam) == HTCLIENT) {
            SetCursor(shown_cursor());
            *result = 1;
            return 0;
        }
        return 1;
    default:
        return 1;
    }
}

// The library takes positions only within its pointer range: the whole
// window's client area.
void cover_window_with_pointer_range()
{
    set_mouse_range(0, 0, scaled.window_w - 1, scaled.window_h - 1);
}

// The pointer's sprite as a system pointer, each pixel an s x s block; the
// mask colour is see-through.
HCURSOR make_cursor(BITMAP *sprite, int s)
{
    const int w = sprite->w * s, h = sprite->h * s;
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = w;
    header.bV5Height = -h;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00ff0000;
    header.bV5GreenMask = 0x0000ff00;
    header.bV5BlueMask = 0x000000ff;
    header.bV5AlphaMask = 0xff000000;
    void *bits = nullptr;
    const HDC screen_dc = GetDC(nullptr);
    const HBITMAP colour = CreateDIBSection(screen_dc, reinterpret_cast<BITMAPINFO *>(&header), DIB_RGB_COLORS,
                                            &bits, nullptr, 0);
    ReleaseDC(nullptr, screen_dc);
    if (!colour)
        return nullptr;
    const int mask = bitmap_mask_color(sprite);
    std::uint32_t *out = static_cast<std::uint32_t *>(bits);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int c = getpixel(sprite, x / s, y / s);
            out[y * w + x] = c == mask ? 0
                                       : 0xff000000u | static_cast<std::uint32_t>(getr(c)) << 16 |
                                             static_cast<std::uint32_t>(getg(c)) << 8 |
                                             static_cast<std::uint32_t>(getb(c));
        }
    const HBITMAP monochrome = CreateBitmap(w, h, 1, 1, nullptr);
    ICONINFO info{};
    info.fIcon = FALSE;
    info.xHotspot = static_cast<DWORD>(mouse_x_focus * s + s / 2);
    info.yHotspot = static_cast<DWORD>(mouse_y_focus * s + s / 2);
    info.hbmMask = monochrome;
    info.hbmColor = colour;
    const HCURSOR cursor = CreateIconIndirect(&info);
    DeleteObject(monochrome);
    DeleteObject(colour);
    return cursor;
}

void scale_cursor()
{
    const HCURSOR before = scaled.cursor;
    scaled.cursor = scaled.pointer ? make_cursor(scaled.pointer, scaled.place.scale) : nullptr;
    use_library_cursor(shown_cursor());
    SetCursor(shown_cursor());
    if (before)
        DestroyCursor(before);
}

// The window's outer size for a client area of w x h with its style now.
SIZE outer_size(int w, int h)
{
    RECT r{0, 0, w, h};
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtr(scaled.window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtr(scaled.window, GWL_EXSTYLE)));
    return {r.right - r.left, r.bottom - r.top};
}

MONITORINFO monitor_of_window()
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfo(MonitorFromWindow(scaled.window, MONITOR_DEFAULTTONEAREST), &info);
    return info;
}

// The picture centred in a client area of w x h at `scale`, black around.
void place_picture(int w, int h, int scale)
{
    const std::lock_guard<std::recursive_mutex> hold(painting);
    scaled.window_w = w;
    scaled.window_h = h;
    scaled.place.scale = scale;
    scaled.place.x = (w - screen_width * scale) / 2;
    scaled.place.y = (h - screen_height * scale) / 2;
    ++scaled.layout;
}

// Moves and sizes the window (no lock held: the window's thread answers)
// and shows the picture at its new place.
void show_laid_out(int x, int y, int w, int h, UINT flags)
{
    SetWindowPos(scaled.window, HWND_TOP, x, y, w, h, flags | SWP_NOACTIVATE);
    cover_window_with_pointer_range();
    scale_cursor();
    InvalidateRect(scaled.window, nullptr, FALSE);
}

// A window at `scale` where the library opened it, as on the other
// platforms, moved only as far as it must to stay on the monitor's work area.
void lay_out_windowed(int scale)
{
    place_picture(screen_width * scale, screen_height * scale, scale);
    const SIZE outer = outer_size(screen_width * scale, screen_height * scale);
    const RECT work = monitor_of_window().rcWork;
    RECT now{};
    GetWindowRect(scaled.window, &now);
    const int x = std::max(static_cast<int>(work.left), std::min(static_cast<int>(now.left),
                                                                 static_cast<int>(work.right - outer.cx)));
    const int y = std::max(static_cast<int>(work.top), std::min(static_cast<int>(now.top),
                                                                static_cast<int>(work.bottom - outer.cy)));
    show_laid_out(x, y, outer.cx, outer.cy, SWP_FRAMECHANGED);
}

bool make_picture_bitmap()
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = screen_width;
    info.bmiHeader.biHeight = -screen_height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    const HDC window_dc = GetDC(scaled.window);
    scaled.picture_dc = CreateCompatibleDC(window_dc);
    ReleaseDC(scaled.window, window_dc);
    if (!scaled.picture_dc)
        return false;
    scaled.picture = CreateDIBSection(scaled.picture_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!scaled.picture) {
        DeleteDC(scaled.picture_dc);
        scaled.picture_dc = nullptr;
        return false;
    }
    scaled.pixels = static_cast<std::uint32_t *>(bits);
    scaled.picture_before = SelectObject(scaled.picture_dc, scaled.picture);
    return true;
}

void drop_picture_bitmap()
{
    if (!scaled.picture_dc)
        return;
    SelectObject(scaled.picture_dc, scaled.picture_before);
    DeleteObject(scaled.picture);
    DeleteDC(scaled.picture_dc);
    scaled.picture_dc = nullptr;
    scaled.picture = nullptr;
    scaled.pixels = nullptr;
}


bool can_scale()
{
    return bitmap_color_depth(screen) == colour_depth && screen->w == screen_width && screen->h == screen_height;
}
}  // namespace

bool open_scaled_window(int scale)
{
    if (!take_over_screen())
        return false;
    scaled.window = win_get_window();
    if (!scaled.window)
        return false;
    if (scale <= 0 || !can_scale() || !make_picture_bitmap()) {
        win_set_msg_pre_proc(before_library);
        return false;
    }
    map_window_pixels();
    {
        const std::lock_guard<std::recursive_mutex> hold(painting);
        convert_region({0, 0, screen_width, screen_height});
        keep_sent_screen(sent, screen);
        scaled.place.window = static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(scaled.window));
    }
    scaled.windowed_scale = scale;
    win_set_msg_pre_proc(before_library);
    lay_out_windowed(scale);
    return true;
}

void show_screen_area(const region &area)
{
    const region r = area_to_scale(area, scaled.picture_dc != nullptr);
    if (r.w <= 0)
        return;
    const std::lock_guard<std::recursive_mutex> hold(painting);
    const region changed = changed_part(sent, screen, r);
    if (changed.w <= 0)
        return;
    convert_region(changed);
    const HDC dc = GetDC(scaled.window);
    stretch_to(dc, changed);
    ReleaseDC(scaled.window, dc);
    send_drawing();
}

void close_scaled_window()
{
    if (!library_own_screen())
        return;
    if (scaled.window) {
        win_set_msg_pre_proc(nullptr);
        use_library_cursor(nullptr);
        const std::lock_guard<std::recursive_mutex> hold(painting);
        drop_picture_bitmap();
        if (scaled.cursor)
            DestroyCursor(scaled.cursor);
    }
    scaled = {};
    give_back_screen();
}

void flush_scaled_window()
{
    send_drawing();
}

// A borderless window over the whole monitor: no mode change, which Wine
// and many drivers refuse or do slowly, and the desktop stays as it was.
void set_fullscreen(bool on)
{
    if (!scaled.picture_dc || on == scaled.fullscreen)
        return;
    scaled.fullscreen = on;
    if (on) {
        scaled.windowed_style = GetWindowLongPtr(scaled.window, GWL_STYLE);
        GetWindowRect(scaled.window, &scaled.windowed_rect);
        const RECT m = monitor_of_window().rcMonitor;
        const int w = m.right - m.left, h = m.bottom - m.top;
        place_picture(w, h, largest_scale_within(w, h));
        SetWindowLongPtr(scaled.window, GWL_STYLE, (scaled.windowed_style & ~WS_OVERLAPPEDWINDOW) | WS_POPUP);
        show_laid_out(m.left, m.top, w, h, SWP_FRAMECHANGED);
    } else {
        SetWindowLongPtr(scaled.window, GWL_STYLE, scaled.windowed_style);
        const int s = scaled.windowed_scale;
        place_picture(screen_width * s, screen_height * s, s);
        const RECT &r = scaled.windowed_rect;
        show_laid_out(r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_FRAMECHANGED);
    }
}

bool is_fullscreen()
{
    return scaled.fullscreen;
}

void scale_pointer(BITMAP *sprite)
{
    if (!scaled.window)
        return;
    scaled.pointer = sprite;
    scale_cursor();
}

unsigned window_layout()
{
    return scaled.layout;
}

// Nothing is painted into the window past the picture.
void window_painted(const region &)
{
}

unsigned long window_pixel(int colour)
{
    return window_pixels[static_cast<unsigned short>(colour)];
}

bool scaled_window_open()
{
    return scaled.picture_dc != nullptr;
}

picture_place scaled_picture_place()
{
    const std::lock_guard<std::recursive_mutex> hold(painting);
    return scaled.place;
}

// The system's own pointer position: the library moves its own only when
// DirectInput reports the mouse, which under Wine a move alone does not.
point pointer_in_picture()
{
    if (!scaled.window)
        return {mouse_x, mouse_y};
    const picture_place p = scaled_picture_place();
    POINT at{};
    if (!GetCursorPos(&at) || !ScreenToClient(scaled.window, &at))
        return {mouse_x, mouse_y};
    return {std::clamp((static_cast<int>(at.x) - p.x) / p.scale, 0, screen_width - 1),
            std::clamp((static_cast<int>(at.y) - p.y) / p.scale, 0, screen_height - 1)};
}
