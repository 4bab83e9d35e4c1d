// SPDX-License-Identifier: MIT
#include "platform/loading.h"

#include "platform/fatal_failure.h"
#include "platform/font_check.h"
#include "platform/picture_check.h"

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

