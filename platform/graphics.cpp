// SPDX-License-Identifier: MIT
#include "platform/graphics.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include <X11/Xlib.h>
#include <sys/prctl.h>
#include <unistd.h>

#include "platform/font_check.h"
#include "platform/library_x.h"
#include "platform/mute_mark.h"
#include "platform/picture_check.h"

BITMAP *background;
BITMAP *back_buffer;
BITMAP *next_frame;
BITMAP *prev_frame;
BITMAP *spare_frame;
BITMAP *row_strip;
BITMAP *column_strip;
BITMAP *sprite_sheet;
BITMAP *arrow_sprite;

FONT *font_f12;
FONT *font_f16;
FONT *font_f18;

static bool window_open;

[[noreturn]] static void stop_with_message(const char *opening, const char *what, const char *path)
{
    char message[512];
    if (path)
        std::snprintf(message, sizeof message, "Kesmora %s: %s \"%s\".\n", opening, what, path);
    else
        std::snprintf(message, sizeof message, "Kesmora %s: %s.\n", opening, what);
    std::fputs(message, stderr);
    if (window_open) {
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

BITMAP *make_bitmap(int w, int h)
{
    BITMAP *bmp = create_bitmap(w, h);
    if (!bmp)
        fail_startup("out of memory for a bitmap", nullptr);
    return bmp;
}

BITMAP *load_picture(const char *path)
{
    picture_size size;
    BITMAP *bmp = picture_file_is_whole(path, size) ? load_bmp(path, default_palette) : nullptr;
    if (!bmp)
        fail_startup("missing or unreadable picture", path);
    return bmp;
}

// Every picture was found whole and fit at start-up; one that fails now was
// changed or removed while the game ran.
void replace_picture(BITMAP *&handle, const char *path)
{
    picture_size size;
    if (!picture_file_is_whole(path, size))
        fail_playing("missing or unreadable picture", path);
    if (handle && (size.width != handle->w || size.height != handle->h))
        fail_playing("picture of another size", path);
    destroy_bitmap(handle);
    handle = load_bmp(path, default_palette);
    if (!handle)
        fail_playing("missing or unreadable picture", path);
}

FONT *load_game_font(const char *path)
{
    // Allegro's font grabber crashes on some bad images instead of failing.
    FONT *f = font_image_is_valid(path) ? load_font(path, default_palette, nullptr) : nullptr;
    if (!f)
        fail_startup("missing or unreadable font", path);
    return f;
}

// The display has gone (the session ended with the game open): say so and
// stop at once. Xlib would exit through the graphics library's shutdown,
// which then runs against the dead connection while the library's threads
// still use it. The progress file needs nothing: it is only ever replaced whole.
static int leave_without_display(Display *)
{
    static const char line[] = "Kesmora: the display has gone away; stopping.\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, sizeof line - 1);
    _exit(EXIT_FAILURE);
}

static void leave_when_display_lost()
{
    XSetIOErrorHandler(leave_without_display);
    // A write to the dead connection then fails instead of killing the game.
    std::signal(SIGPIPE, SIG_IGN);
}

// The graphics library's background thread, started by allegro_init, wakes
// every millisecond only to find its 10 ms input poll not yet due: a thousand
// idle wake-ups a second. A thread takes its timer slack from the thread that
// starts it, so this one alone is let sleep in to the next poll; the timer
// thread and the game's own rests, started later, keep their precision.
constexpr unsigned long background_poll_slack_ns = 9'000'000;

void start_graphics_library()
{
    leave_when_display_lost();
    const int own_slack = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    prctl(PR_SET_TIMERSLACK, background_poll_slack_ns, 0, 0, 0);
    const int failed = allegro_init();
    prctl(PR_SET_TIMERSLACK, own_slack, 0, 0, 0);
    if (failed != 0)
        fail_startup("no graphics system (is there a display?)", nullptr);
}

// The library's background thread looks at the X connection every 10 ms
// and each time makes a round trip to the server, whether or not anything
// came: about half of that thread's cost. Reading what has come needs no
// round trip, and the drawing goes out with the same flush; the library's
// own handling then runs only when there are events to handle.
static void handle_x_input_when_pending()
{
    if (!_xwin.display || XPending(_xwin.display) > 0)
        _xwin_private_handle_input();
}

void open_window(int width, int height, int depth)
{
    set_color_depth(depth);
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, width, height, 0, 0) != 0) {
        char what[80];
        std::snprintf(what, sizeof what, "cannot open an %d x %d window in %d-bit colour", width, height,
                      depth);
        fail_startup(what, nullptr);
    }
    window_open = true;
    if (gfx_driver->id == GFX_XWINDOWS) {
        acquire_screen();
        _xwin_input_handler = handle_x_input_when_pending;
        release_screen();
    }
    // An X cursor keeps the pointer out of the screen bitmap, so copies taken
    // from the screen never carry it along.
    enable_hardware_cursor();
    clear_to_color(screen, 0);
}

// A pointer drawn into the screen needs the library's timer, which wakes a
// hundred times a second to move it. The X cursor, which open_window asks
// for, moves by itself: with it the timer only costs wake-ups, so it goes.
static bool timer_stopped;

static void stop_pointer_timer_if_unneeded()
{
    timer_stopped = (gfx_capabilities & GFX_HW_CURSOR) != 0;
    if (timer_stopped)
        remove_timer();
}

// The library sends its drawing to the X server from its background thread,
// at best every 10 ms, and skips a round whenever the game is drawing just
// then: an animation would reach the window in lumps. Without a timer,
// vsync() sends what is drawn and waits for the server to take it (with one,
// it would also wait for a simulated retrace, and the timer's own wake-ups
// send the drawing). A shift draws 600 frames a second at its fastest; the
// server is asked for them at most every few milliseconds.
constexpr auto frame_send_interval = std::chrono::milliseconds(4);

static void send_frame()
{
    static std::chrono::steady_clock::time_point last_sent;
    const auto now = std::chrono::steady_clock::now();
    if (!timer_stopped || now - last_sent < frame_send_interval)
        return;
    vsync();
    last_sent = now;
}

void show_pointer()
{
    show_mouse(screen);
    stop_pointer_timer_if_unneeded();
}

void show_pointer(BITMAP *sprite)
{
    set_mouse_sprite(sprite);
    stop_pointer_timer_if_unneeded();
}

void release_graphics()
{
    for (BITMAP **b : {&background, &sprite_sheet, &back_buffer, &next_frame, &prev_frame,
                       &spare_frame, &arrow_sprite, &row_strip, &column_strip}) {
        destroy_bitmap(*b);
        *b = nullptr;
    }
    // Unlike destroy_bitmap, destroy_font does not take a null pointer.
    for (FONT **f : {&font_f12, &font_f16, &font_f18}) {
        if (*f)
            destroy_font(*f);
        *f = nullptr;
    }
    allegro_exit();
}

copy_price screen_copy_price()
{
    constexpr copy_price same_depth{4000, 60}, converted{900, 28};
    return desktop_color_depth() == bitmap_color_depth(screen) ? same_depth : converted;
}

unsigned long present_count;

// What present() draws over the composition; null for nothing.
static overlay_drawer present_overlay;

void set_present_overlay(overlay_drawer draw)
{
    present_overlay = draw;
}

void present()
{
    blit(back_buffer, screen, 0, 0, 0, 0, back_buffer->w, back_buffer->h);
    if (present_overlay)
        present_overlay(screen);
    ++present_count;
    draw_mute_mark(0, back_buffer->h);
    send_frame();
}

void present_rows(int y, int h)
{
    blit(back_buffer, screen, 0, y, 0, y, back_buffer->w, h);
    ++present_count;
    draw_mute_mark(y, h);
    send_frame();
}

bool needs_painting(painted_face &shown, long face)
{
    if (shown.face == face && shown.presents == present_count)
        return false;
    shown = {face, present_count};
    return true;
}

void draw_sprite_region(BITMAP *target, const region &r, point at)
{
    masked_blit(sprite_sheet, target, r.x, r.y, at.x, at.y, r.w, r.h);
}

void erase_area(BITMAP *target, const region &area)
{
    blit(background, target, area.x, area.y, area.x, area.y, area.w, area.h);
}
