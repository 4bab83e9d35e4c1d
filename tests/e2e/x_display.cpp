// SPDX-License-Identifier: MIT
#include "x_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace
{
// Wide enough for a run on a many-core machine: ctest starts a test a core,
// and a fault-matrix case brings up four servers of its own.
constexpr int first_display = 90;
// Both ends count, so start_x_display has 310 numbers to try, 90 to 399.
constexpr int last_display = 399;
constexpr auto server_start_limit = std::chrono::seconds(10);
constexpr auto server_poll = std::chrono::milliseconds(20);
constexpr auto probe_remap = std::chrono::milliseconds(500);  // a window manager still starting lost the map
constexpr auto server_stop_limit = std::chrono::seconds(2);
constexpr auto event_poll = std::chrono::milliseconds(10);

std::string name_of_display(int n)
{
    // Appending, not ":" + ...: GCC 12 warns falsely about the latter.
    std::string name = ":";
    name += std::to_string(n);
    return name;
}

// A lock file or a socket is enough to pass a number over, even one left behind by a dead server.
// This is only a first sieve: another process can still take the number before our server does,
// which server_owns_display finds out.
bool display_taken(int n)
{
    struct stat st;
    const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
    return stat(lock.c_str(), &st) == 0 || stat(socket.c_str(), &st) == 0;
}

// Gives the child's pid, or -1 if the fork failed; the child itself never returns from here.
pid_t spawn_server(int n, int depth, screen_size size, bool tcp)
{
    const std::string name = name_of_display(n);
    const std::string screen =
        std::to_string(size.width) + "x" + std::to_string(size.height) + "x" + std::to_string(depth);
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    // The server must not outlive a test process that is killed.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int null_fd = open("/dev/null", O_WRONLY);
    dup2(null_fd, STDOUT_FILENO);
    dup2(null_fd, STDERR_FILENO);
    // The size and depth go in as one word, such as "1024x768x16". execlp comes back only if the
    // program could not be started.
    execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", screen.c_str(), tcp ? "-listen" : "-nolisten", "tcp",
           static_cast<char *>(nullptr));
    // _exit, not exit: the child is a copy of the test process and must not run its exit handlers
    // or flush its buffers. The early death also lets connect_when_ready give up at once.
    _exit(127);
}

// waitpid gives 0 only while the child runs. Once it has ended, this call reaps it, so after a
// false answer the pid must not be signalled again: the system may give it to another process.
bool still_running(pid_t pid)
{
    int status;
    return waitpid(pid, &status, WNOHANG) == 0;
}

// SIGTERM first, so that the process can clean up after itself; one still there after
// server_stop_limit is killed. Either way it has been reaped on return, and the caller must forget
// the pid.
void stop_process(pid_t pid)
{
    kill(pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + server_stop_limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!still_running(pid))
            return;
        std::this_thread::sleep_for(server_poll);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Xvfb writes its pid into the display's lock file. Another server that
// took the same number a moment earlier would accept our connection while
// ours gives up on its lock.
bool server_owns_display(pid_t server, int n)
{
    std::ifstream lock("/tmp/.X" + std::to_string(n) + "-lock");
    long pid = 0;
    return lock >> pid && pid == server;
}

// Connects once the server accepts connections; null if it died first, and
// then `server` is cleared, its process being gone.
Display *connect_when_ready(pid_t &server, const std::string &name)
{
    const auto deadline = std::chrono::steady_clock::now() + server_start_limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (Display *d = XOpenDisplay(name.c_str()))
            return d;
        // Asked only after a failed connection. On a timeout, by contrast, `server` keeps its pid,
        // so that the owner's destructor still stops the process.
        if (!still_running(server)) {
            server = -1;
            return nullptr;
        }
        std::this_thread::sleep_for(server_poll);
    }
    return nullptr;
}

std::string window_title(Display *d, Window w)
{
    char *name = nullptr;
    // A window without a name counts as titled "". The name is Xlib's memory, hence the copy
    // before XFree.
    if (!XFetchName(d, w, &name) || !name)
        return "";
    std::string title = name;
    XFree(name);
    return title;
}

// Depth first, a window before its children, and the first match ends the search. It has to go
// below the root's own children because a window manager puts the game's window inside a frame.
std::optional<Window> search_tree(Display *d, Window w, const std::string &title)
{
    XWindowAttributes attributes;
    if (XGetWindowAttributes(d, w, &attributes) && attributes.map_state == IsViewable &&
        window_title(d, w) == title)
        return w;
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    // A window can vanish between being listed and being asked; its branch then simply holds no
    // match.
    if (!XQueryTree(d, w, &root, &parent, &children, &count))
        return std::nullopt;
    std::optional<Window> found;
    for (unsigned k = 0; k < count && !found; ++k)
        found = search_tree(d, children[k], title);
    if (children)
        XFree(children);
    return found;
}

// Scales a channel of `bits` bits to 8 bits.
int widen(unsigned long value, int bits)
{
    // Wider channels lose their low bits. For narrower ones the repeat makes full intensity come
    // out as 255: with 5 bits, 31 gives 248 | 7 = 255, and 16 gives 128 | 4 = 132. The second
    // shift needs at least 4 bits.
    if (bits >= 8)
        return static_cast<int>(value >> (bits - 8));
    // Repeat the top bits into the low ones, as a display does.
    return static_cast<int>((value << (8 - bits)) | (value >> (2 * bits - 8)));
}

struct channel
{
    int shift = 0, bits = 0;
};

// Counts the zeros below the mask's run of ones, then the ones: 0x07E0 gives shift 5 and 6 bits.
// An empty mask gives 0 and 0, as the first loop also stops at zero.
channel channel_of(unsigned long mask)
{
    channel c;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++c.shift;
    }
    while (mask & 1) {
        mask >>= 1;
        ++c.bits;
    }
    return c;
}

int channel_value(unsigned long pixel, channel c)
{
    return widen((pixel >> c.shift) & ((1ul << c.bits) - 1), c.bits);
}

// XGetPixel is slow enough to matter when a test polls the whole window.
unsigned long raw_pixel(const XImage *ximage, int x, int y)
{
    // Rows can be padded, so the step between them is bytes_per_line and not the width times the
    // pixel size.
    const char *row = ximage->data + static_cast<size_t>(y) * ximage->bytes_per_line;
    if (ximage->byte_order == LSBFirst && ximage->bits_per_pixel == 16)
        return reinterpret_cast<const uint16_t *>(row)[x];
    if (ximage->byte_order == LSBFirst && ximage->bits_per_pixel == 32)
        return reinterpret_cast<const uint32_t *>(row)[x];
    return XGetPixel(const_cast<XImage *>(ximage), x, y);
}

// Whether the window manager has taken `w` into a frame of its own.
bool framed(Display *d, Window w)
{
    Window root = None, parent = None, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &count))
        return false;
    if (children)
        XFree(children);
    // A top-level window nobody has framed is still a direct child of the root.
    return parent != root;
}

// Openbox names itself on the root window before its start is over, and a
// window mapped in between is never managed (nor shown): the window manager
// is ready once a window of ours, mapped again until it is, gets a frame.
bool window_manager_ready(Display *d)
{
    const Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    const auto deadline = std::chrono::steady_clock::now() + server_start_limit;
    bool ready = false;
    while (!ready && std::chrono::steady_clock::now() < deadline) {
        // Mapping a window that is already mapped does nothing, so each round unmaps it first to
        // make a new request.
        XUnmapWindow(d, probe);
        XMapWindow(d, probe);
        XSync(d, False);
        const auto remap = std::chrono::steady_clock::now() + probe_remap;
        while (!ready && std::chrono::steady_clock::now() < std::min(remap, deadline)) {
            std::this_thread::sleep_for(server_poll);
            ready = framed(d, probe);
        }
    }
    XDestroyWindow(d, probe);
    XSync(d, False);
    return ready;
}

// Xlib's default handler ends the process; a window that vanishes under a
// request (the game exiting) is an ordinary event here.
int ignore_x_error(Display *, XErrorEvent *)
{
    // Xlib ignores this value. The failed call reports its failure through its own result, which
    // is why callers here check what they get back.
    return 0;
}
}  // namespace

// The order matters: the window manager is a client of the server, and the connection must be
// closed while the server still answers. The tests for > 0 also keep -1 from kill, which would
// take it as every process it may signal.
x_display::~x_display()
{
    if (window_manager > 0)
        stop_process(window_manager);
    if (connection)
        XCloseDisplay(connection);
    if (server > 0)
        stop_process(server);
}

std::unique_ptr<x_display> start_x_display(int depth, std::string &why, screen_size size, bool tcp)
{
    XSetErrorHandler(ignore_x_error);
    for (int n = first_display; n <= last_display; ++n) {
        if (display_taken(n))
            continue;
        // A round that fails drops this object, and its destructor closes the connection and stops
        // the server before the next number is tried.
        auto x = std::make_unique<x_display>();
        x->number = n;
        x->server = spawn_server(n, depth, size, tcp);
        // A failed fork has nothing to do with the number, so the others are not tried.
        if (x->server < 0)
            break;
        // Another test may have taken the same number a moment ago: then
        // the next number is tried.
        x->connection = connect_when_ready(x->server, display_name(*x));
        if (x->connection && server_owns_display(x->server, n))
            return x;
    }
    why = "no Xvfb came up on displays :" + std::to_string(first_display) + "..:" +
          std::to_string(last_display) + " (is the xvfb package installed?)";
    return nullptr;
}

bool start_window_manager(x_display &x)
{
    const std::string name = display_name(x);
    x.window_manager = fork();
    if (x.window_manager == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int null_fd = open("/dev/null", O_WRONLY);
        dup2(null_fd, STDOUT_FILENO);
        dup2(null_fd, STDERR_FILENO);
        setenv("DISPLAY", name.c_str(), 1);
        // If openbox cannot be started, it shows only as a probe that gets no frame until
        // server_start_limit is over.
        execlp("openbox", "openbox", static_cast<char *>(nullptr));
        _exit(127);
    }
    if (x.window_manager < 0)
        return false;
    return window_manager_ready(x.connection);
}

void stop_server(x_display &x)
{
    // Dropped without XCloseDisplay, and the destructor then skips it. Functions that use the
    // connection must not be called on `x` after this.
    x.connection = nullptr;
    if (x.server > 0)
        stop_process(x.server);
    x.server = -1;
}

std::string display_name(const x_display &x)
{
    return name_of_display(x.number);
}

std::optional<x_window> find_window(const x_display &x, const std::string &title)
{
    Display *d = x.connection;
    const std::optional<Window> found = search_tree(d, DefaultRootWindow(d), title);
    if (!found)
        return std::nullopt;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(d, *found, &attributes))
        return std::nullopt;
    x_window w;
    w.id = *found;
    w.width = attributes.width;
    w.height = attributes.height;
    Window child;
    // The attributes' own x and y are relative to the parent, which may be a frame; translating
    // the window's corner gives its place on the root. Scale and origin keep their defaults for
    // the caller to set.
    XTranslateCoordinates(d, *found, DefaultRootWindow(d), 0, 0, &w.x, &w.y, &child);
    return w;
}

bool is_dialog(const x_display &x, const x_window &w)
{
    Window owner = 0;
    return XGetTransientForHint(x.connection, w.id, &owner) && owner != 0;
}

point window_point(const x_window &w, point at)
{
    // At scale 2 with origin (10, 20), point (5, 7) becomes (21, 35). At scale 1 the half block is
    // 0.
    return {w.origin.x + at.x * w.scale + w.scale / 2, w.origin.y + at.y * w.scale + w.scale / 2};
}

image grab_window(const x_display &x, const x_window &w, const region &area)
{
    image picture;
    picture.area = area;
    // No channel value is negative, so a picture that could not be read matches no real colour.
    picture.pixels.assign(static_cast<size_t>(area.w) * area.h, rgb{-1, -1, -1});
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x.connection, w.id, &attributes))
        return picture;
    const int s = w.scale;
    // The whole scaled area is fetched in one request. It must lie inside the window and on the
    // screen, or the server refuses it and the pixels stay at -1.
    XImage *ximage = XGetImage(x.connection, w.id, w.origin.x + area.x * s, w.origin.y + area.y * s, area.w * s,
                               area.h * s, AllPlanes, ZPixmap);
    if (!ximage)
        return picture;
    const Visual *v = attributes.visual;
    const channel red = channel_of(v->red_mask), green = channel_of(v->green_mask),
                  blue = channel_of(v->blue_mask);
    for (int y = 0; y < area.h; ++y)
        for (int xx = 0; xx < area.w; ++xx) {
            const unsigned long p = raw_pixel(ximage, xx * s, y * s);
            picture.pixels[static_cast<size_t>(y) * area.w + xx] = {
                channel_value(p, red), channel_value(p, green), channel_value(p, blue)};
        }
    XDestroyImage(ximage);
    return picture;
}

int windows_inside(const x_display &x, unsigned long id)
{
    Window root = None, parent = None, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(x.connection, id, &root, &parent, &children, &count))
        return 0;
    // Direct children first, then what each of them holds; a child that has gone meanwhile adds
    // nothing more.
    int inside = static_cast<int>(count);
    for (unsigned int k = 0; k < count; ++k)
        inside += windows_inside(x, children[k]);
    if (children)
        XFree(children);
    return inside;
}

void request_close(const x_display &x, const x_window &w)
{
    Display *d = x.connection;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w.id;
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server hands the event to the client that created the window.
    XSendEvent(d, w.id, False, NoEventMask, &event);
    // No reply is awaited, so without the flush the request could stay in Xlib's buffer.
    XFlush(d);
}

point pointer_position(const x_display &x)
{
    Display *d = x.connection;
    Window root, child;
    int root_x = -1, root_y = -1, win_x, win_y;
    unsigned mask;
    XQueryPointer(d, DefaultRootWindow(d), &root, &child, &root_x, &root_y, &win_x, &win_y, &mask);
    return {root_x, root_y};
}

void hold_new_windows(const x_display &x)
{
    // Only one client at a time may select this on the root, so it does not go together with a
    // running window manager.
    XSelectInput(x.connection, DefaultRootWindow(x.connection), SubstructureRedirectMask);
    XSync(x.connection, False);
}

std::optional<window_class> admit_next_window(const x_display &x, std::chrono::milliseconds limit)
{
    Display *d = x.connection;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::optional<window_class> seen;
    while (!seen && std::chrono::steady_clock::now() < deadline) {
        XEvent event;
        // Does not block, so the deadline is kept even if no window ever asks.
        if (!XCheckTypedWindowEvent(d, DefaultRootWindow(d), MapRequest, &event)) {
            std::this_thread::sleep_for(event_poll);
            continue;
        }
        const Window w = event.xmaprequest.window;
        window_class c;
        XClassHint hint{};
        if (XGetClassHint(d, w, &hint)) {
            c = {hint.res_name ? hint.res_name : "", hint.res_class ? hint.res_class : ""};
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        // A window without a class still counts, with two empty strings; an empty optional means
        // that none asked in time.
        seen = c;
        XMapWindow(d, w);
    }
    // Done after a timeout too, so that later windows do not wait for a connection that no longer
    // listens.
    XSelectInput(d, DefaultRootWindow(d), NoEventMask);
    XSync(d, False);
    return seen;
}
