// SPDX-License-Identifier: MIT
#include "platform/presenter.h"

#include <chrono>
#include <cstdlib>

#include "platform/graphics.h"
#include "platform/mute_mark.h"
#include "platform/scaled_window.h"
#include "platform/window.h"

// The scale asked for on the command line; 0 lets the screen's size choose.
static int requested_scale;
// Fullscreen from the start, as asked on the command line.
static bool requested_fullscreen;

void request_fullscreen(bool on)
{
    requested_fullscreen = on;
}

// Run on the library's input thread.
void toggle_fullscreen()
{
    set_fullscreen(!is_fullscreen());
}

bool fullscreen_shown()
{
    return is_fullscreen();
}

void request_scale(int scale)
{
    requested_scale = scale;
}

// The scaled window takes what changed on the screen into its own window and
// sends frames with a flush alone. Without it (another library release, or
// KESMORA_PLAIN_PRESENT=1) the library's own window shows the picture at
// 1 x, sent as below.
void start_presenter()
{
    const char *plain = std::getenv("KESMORA_PLAIN_PRESENT");
    int screen_w = 0, screen_h = 0;
    get_desktop_resolution(&screen_w, &screen_h);
    const int scale = requested_scale > 0 ? requested_scale : largest_scale_fitting(screen_w, screen_h);
    open_scaled_window(plain && plain[0] == '1' ? 0 : scale);
    if (requested_fullscreen)
        set_fullscreen(true);
}


const char *presenting_path()
{
    return scaled_window_open() ? "scaled" : "plain";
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
    if (scaled_window_open()) {
        flush_scaled_window();
        return;
    }
    static std::chrono::steady_clock::time_point last_sent;
    const auto now = std::chrono::steady_clock::now();
    if (!pointer_timer_stopped() || now - last_sent < frame_send_interval)
        return;
    vsync();
    last_sent = now;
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

void show_drawn(const region &r)
{
    show_screen_area(r);
}

void show_drawn_rows(const region &r)
{
    draw_mute_mark(r.y, r.h);
    show_screen_area(r);
}

void present()
{
    blit(back_buffer, screen, 0, 0, 0, 0, back_buffer->w, back_buffer->h);
    if (present_overlay)
        present_overlay(screen);
    ++present_count;
    show_drawn_rows({0, 0, back_buffer->w, back_buffer->h});
    send_frame();
}

void present_rows(int y, int h)
{
    blit(back_buffer, screen, 0, y, 0, y, back_buffer->w, h);
    ++present_count;
    show_drawn_rows({0, y, back_buffer->w, h});
    send_frame();
}

bool needs_painting(painted_face &shown, long face)
{
    if (shown.face == face && shown.presents == present_count)
        return false;
    shown = {face, present_count};
    return true;
}

