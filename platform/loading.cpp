// SPDX-License-Identifier: MIT
#include "platform/loading.h"

#include <cstdio>
#include <cstdlib>

#include "platform/font_check.h"
#include "platform/graphics.h"
#include "platform/window.h"
#include "platform/picture_check.h"
#include "platform/scaled_window.h"

// Makes or loads bitmaps and fonts, and turns every failure into a message, a teardown and an
// exit, so a loader that returns always hands back a non-null result. Pictures and fonts pass a
// check of the file before Allegro opens them. The message goes to stderr first, then to a dialog
// if a window is open.
[[noreturn]] static void stop_with_message(const char *opening, const char *what, const char *path)
{
    char message[512];
    if (path)
        std::snprintf(message, sizeof message, "Kesmora %s: %s \"%s\".\n", opening, what, path);
    else
        std::snprintf(message, sizeof message, "Kesmora %s: %s.\n", opening, what);
    std::fputs(message, stderr);
    if (window_is_open()) {
        close_scaled_window();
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
    // Compared while the old picture still exists; a null handle has no size to match, so any
    // whole picture will do.
    if (handle && (size.width != handle->w || size.height != handle->h))
        fail_playing("picture of another size", path);
    // Other copies of the old pointer dangle from here on. If the load then fails, the handle is
    // already null, so release_graphics does not destroy the old bitmap a second time.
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

