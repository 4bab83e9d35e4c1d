// SPDX-License-Identifier: MIT
#include "platform/screen_changes.h"

#include <algorithm>

// Finds which 16-bit pixels changed since a screen was last sent, and swaps a bitmap in for the
// library's `screen`. keep_sent_screen has to run before changed_part, as it sets the row width
// and storage the comparison indexes. library_screen is non-null exactly while the swap lasts, and
// the other functions test it.
const unsigned short *pixel_row(BITMAP *b, int y)
{
    return reinterpret_cast<const unsigned short *>(b->line[y]);
}

void keep_sent_screen(sent_screen &sent, BITMAP *from)
{
    sent.w = from->w;
    sent.h = from->h;
    sent.pixels.resize(static_cast<size_t>(sent.w) * sent.h);
    for (int row = 0; row < sent.h; ++row)
        std::copy_n(pixel_row(from, row), sent.w, sent.pixels.begin() + static_cast<size_t>(row) * sent.w);
}

region changed_part(sent_screen &sent, BITMAP *now_bitmap, const region &r)
{
    int left = r.x + r.w, right = r.x - 1, top = -1, bottom = -1;
    for (int row = r.y; row < r.y + r.h; ++row) {
        const unsigned short *now = pixel_row(now_bitmap, row) + r.x, *end = now + r.w;
        unsigned short *was = sent.pixels.data() + static_cast<size_t>(row) * sent.w + r.x;
        const unsigned short *first = std::mismatch(now, end, was).first;
        if (first == end)
            continue;
        const unsigned short *last = end - 1;
        // Needs no bounds check: the pixel at `first` differs, so the scan stops there at the
        // latest.
        while (*last == was[last - now])
            --last;
        const int i = static_cast<int>(first - now), j = static_cast<int>(last - now);
        std::copy(now + i, now + j + 1, was + i);
        left = std::min(left, r.x + i);
        right = std::max(right, r.x + j);
        top = top < 0 ? row : top;
        bottom = row;
    }
    // Changes in columns 12 to 15 of rows 3 and 7 give {12, 3, 4, 5}, the unchanged rows between
    // included.
    return top < 0 ? region{} : region{left, top, right - left + 1, bottom - top + 1};
}

static BITMAP *library_screen;

BITMAP *library_own_screen()
{
    return library_screen;
}

bool take_over_screen()
{
    if (library_screen || !screen)
        return false;
    library_screen = screen;
    screen = create_bitmap(library_screen->w, library_screen->h);
    blit(library_screen, screen, 0, 0, 0, 0, screen->w, screen->h);
    return true;
}

void give_back_screen()
{
    // Without a takeover, `screen` is still the library's own bitmap and must not be destroyed
    // here.
    if (!library_screen)
        return;
    destroy_bitmap(screen);
    screen = library_screen;
    library_screen = nullptr;
}

region area_to_scale(const region &area, bool scaling)
{
    if (!library_screen)
        return {};
    const region r = overlap(area, {0, 0, screen->w, screen->h});
    if (r.w <= 0 || r.h <= 0)
        return {};
    if (scaling)
        return r;
    blit(screen, library_screen, r.x, r.y, r.x, r.y, r.w, r.h);
    return {};
}
