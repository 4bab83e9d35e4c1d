// SPDX-License-Identifier: MIT
// A private X server (Xvfb) and what the tests do through Xlib: find the
// game's window, read its pixels, ask it to close, see where the pointer is.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "image.h"

typedef struct _XDisplay Display;

// An Xvfb of its own, stopped when this goes away.
struct x_display
{
    int number = -1;
    pid_t server = -1;
    pid_t window_manager = -1;
    Display *connection = nullptr;

    x_display() = default;
    x_display(const x_display &) = delete;
    x_display &operator=(const x_display &) = delete;
    ~x_display();
};

// A screen's size in pixels; the default leaves room around an 800 x 600 window.
struct screen_size
{
    int width = 1024, height = 768;
};

// Starts Xvfb on the first free display number and connects to it; null
// (with the reason in `why`) when no server came up. With `tcp` the server
// also listens on its TCP port (6000 + its number).
std::unique_ptr<x_display> start_x_display(int depth, std::string &why, screen_size size = {}, bool tcp = false);

// Starts openbox on the display and waits until it frames a new window.
bool start_window_manager(x_display &x);

// Stops the server as a session's end does, and forgets the connection to
// it: Xlib ends a process that uses a connection whose server has gone.
void stop_server(x_display &x);

// ":93"
std::string display_name(const x_display &x);

struct x_window
{
    unsigned long id = 0;
    int x = 0, y = 0;  // top-left on the root window
    int width = 0, height = 0;
    int scale = 1;    // window pixels to a picture pixel, each way
    point origin{};  // the picture's top-left in the window
};

// A picture point's place in the window: the middle of its block.
point window_point(const x_window &w, point at);

// The mapped window whose title is exactly `title`, if there is one.
std::optional<x_window> find_window(const x_display &x, const std::string &title);

// Reads an area of the picture (picture coordinates) as 8-bit RGB; at a
// scale, each picture pixel is read from the top-left of its block.
image grab_window(const x_display &x, const x_window &w, const region &area);

// The window stands for another, as a message box does (WM_TRANSIENT_FOR).
bool is_dialog(const x_display &x, const x_window &w);

// How many windows lie inside a window, at any depth.
int windows_inside(const x_display &x, unsigned long id);

// What a window manager's close button sends: WM_PROTOCOLS / WM_DELETE_WINDOW.
void request_close(const x_display &x, const x_window &w);

// The pointer's position on the root window.
point pointer_position(const x_display &x);

// A window's WM_CLASS: the instance name and the class name.
struct window_class
{
    std::string name, class_name;
};

// Stands in for a window manager until admit_next_window: a window that asks
// to be shown waits for this connection to show it.
void hold_new_windows(const x_display &x);

// Waits at most `limit` for a window to ask to be shown, reads its class as a
// window manager does then, shows it and lets later windows show themselves.
std::optional<window_class> admit_next_window(const x_display &x, std::chrono::milliseconds limit);
