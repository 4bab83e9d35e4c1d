// SPDX-License-Identifier: MIT
#include "platform/sound_card.h"

#include <allegro.h>
#include <alsa/asoundlib.h>

// The sound library reports every missing sound card on stderr; without a
// card the game is simply silent, so there is nothing to tell the player.
static void ignore_sound_library_errors(const char *, int, const char *, int, const char *, ...)
{
}

void start_sound_card()
{
    snd_lib_error_set_handler(ignore_sound_library_errors);
    install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, "");  // no sound card: silence
    set_volume(255, 255);
}
