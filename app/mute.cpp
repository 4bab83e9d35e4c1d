// SPDX-License-Identifier: MIT
#include "app/mute.h"

#include "board/layout.h"
#include "platform/input.h"
#include "platform/mute_mark.h"
#include "resources/audio.h"
#include "resources/settings.h"

void set_muted(bool muted)
{
    set_sound_muted(muted);
    show_mute_mark(muted);
}

// A toggle made in the game is kept for the next games.
static void toggle_mute()
{
    set_muted(!sound_muted());
    keep_muted(sound_muted());
}

void watch_mute_toggle()
{
    place_mute_mark(mute_mark_sprite, mute_mark_at);
    on_mute_toggle = toggle_mute;
}
