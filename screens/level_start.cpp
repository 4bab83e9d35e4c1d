// SPDX-License-Identifier: MIT
#include "screens/level_start.h"

#include <allegro.h>

#include "board/layout.h"
#include "board/level_setup.h"
#include "board/patterns.h"
#include "platform/graphics.h"
#include "resources/music.h"
#include "screens/curtain.h"

// The music fade of the level-start curtain runs over its steps 0..500 at
// (550 - r) / 550 of full volume; at step 500 the faded tracks stop.
constexpr int level_fade_last_step = 500;
constexpr int level_fade_span = 550;
// The intro fades at half the group tracks' volume.
constexpr double intro_fade_share = 0.5;

// The level-start curtain's step hook: fades the intro (until it is done)
// and the previous level's group track.
static void fade_level_music(int step)
{
    if (step > level_fade_last_step)
        return;
    const double v = static_cast<double>(level_fade_span - step) / level_fade_span;
    const bool after_a_level = current_level >= 2;
    if (!intro_track_done)
        setVolume(intro_track, static_cast<float>(v * intro_fade_share));
    if (after_a_level)
        setVolume(group_track_of(current_level - 1), static_cast<float>(v));
    if (step == level_fade_last_step) {
        if (!intro_track_done) {
            stop(intro_track);
            intro_track_done = 1;
        }
        if (after_a_level)
            stop(group_track_of(current_level - 1));
    }
}

// Markers stay from level to level: refilling a reached one changes nothing,
// so only the previous level's lit marker dims and the current one lights.
static void draw_level_banner(int level)
{
    erase_area(back_buffer, level_number_strip);
    const point number = level_number_at(level);
    textprintf_centre_ex(back_buffer, font_f12, number.x, number.y, make_colour(level_number_colour), -1, "%d",
                         level);
    for (int m = 1; m <= level; ++m) {
        const point at = marker_point(m);
        floodfill(back_buffer, at.x, at.y, make_colour(marker_reached_colour));
    }
    const point lit = marker_point(level);
    floodfill(back_buffer, lit.x, lit.y, make_colour(marker_current_colour));
}

void start_level()
{
    draw_level_banner(current_level);
    draw_goal();
    blit(back_buffer, next_frame, 0, 0, 0, 0, screen_width, screen_height);
    run_curtain(level_curtain_colour, level_curtain_delay_ms, fade_level_music);
    intro_track_done = 1;
    // The next solved level's track then starts from its beginning.
    for (stream_handle &track : group_tracks)
        rewind_stream(track);
}

