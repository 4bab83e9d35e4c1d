// SPDX-License-Identifier: MIT
// Muting: the sound and the speaker mark go together.
#pragma once

// Mutes or unmutes the music and the click at once and shows the speaker
// mark while muted. Needs the window.
void set_muted(bool muted);

// M and a click on the mark toggle it, on every screen.
void watch_mute_toggle();
