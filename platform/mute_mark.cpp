// SPDX-License-Identifier: MIT
#include "platform/mute_mark.h"

#include <allegro.h>

#include <algorithm>
#include <atomic>

#include "platform/graphics.h"
#include "platform/loading.h"
#include "platform/scaled_window.h"

namespace
{
// The mark's picture and place, from start-up on.
region mark_sprite;
// Where the mark stands on the screen; read by the input thread's click test.
std::atomic<int> mark_x, mark_y;
// Shown or not; read by the input thread's click test.
std::atomic<bool> shown;
// What the mark covers on the screen while it is shown.
BITMAP *covered;

region mark_area()
{
    return {mark_x, mark_y, mark_sprite.w, mark_sprite.h};
}

// Keeps rows y0 .. y1 - 1 of the screen under the mark (those that now show
// the picture, not the mark) and draws the mark over them all.
void cover(int y0, int y1)
{
    if (!covered)
        covered = make_bitmap(mark_sprite.w, mark_sprite.h);
    const int from = std::max<int>(y0, mark_y), to = std::min<int>(y1, mark_y + mark_sprite.h);
    scare_mouse_area(mark_x, mark_y, mark_sprite.w, mark_sprite.h);
    blit(screen, covered, mark_x, from, 0, from - mark_y, mark_sprite.w, to - from);
    draw_sprite_region(screen, mark_sprite, {mark_x, mark_y});
    unscare_mouse();
    show_screen_area(mark_area());
}

void uncover()
{
    scare_mouse_area(mark_x, mark_y, mark_sprite.w, mark_sprite.h);
    blit(covered, screen, 0, 0, mark_x, mark_y, mark_sprite.w, mark_sprite.h);
    unscare_mouse();
    show_screen_area(mark_area());
}
}  // namespace

void place_mute_mark(const region &sprite, point at)
{
    mark_sprite = sprite;
    mark_x = at.x;
    mark_y = at.y;
}

void show_mute_mark(bool s)
{
    if (s == shown)
        return;
    if (s)
        cover(mark_y, mark_y + mark_sprite.h);
    else
        uncover();
    shown = s;
}

bool mute_mark_shown()
{
    return shown;
}

void draw_mute_mark(int y, int h)
{
    if (shown && y < mark_y + mark_sprite.h && mark_y < y + h)
        cover(y, y + h);
}

void copy_screen_without_mark(BITMAP *to)
{
    blit(screen, to, 0, 0, 0, 0, screen->w, screen->h);
    if (shown)
        blit(covered, to, 0, 0, mark_x, mark_y, mark_sprite.w, mark_sprite.h);
}

bool on_mute_mark(int x, int y)
{
    return shown && contains(mark_area(), x, y);
}
