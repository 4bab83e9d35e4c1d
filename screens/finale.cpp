// SPDX-License-Identifier: MIT
#include "screens/finale.h"

#include <allegro.h>

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/presenter.h"
#include "platform/loading.h"
#include "platform/input.h"
#include "platform/mute_mark.h"
#include "resources/languages.h"
#include "resources/music.h"
#include "screens/curtain.h"

constexpr float finale_volume = 0.9f;
// Each bar step blacks one column from each side, from column 1 and 799
// inwards; columns 0 and 400 stay. The music fades in 400ths.
constexpr int bar_fade_span = screen_width / 2;
constexpr int bar_steps = bar_fade_span - 1;
constexpr int bar_pause_ms = 6;
constexpr int last_group_fade_steps = 500;

// The finale curtain's step hook: fades the last group's track from full
// volume to silence over steps 0..500 and then stops it.
static void fade_last_group(int step)
{
    if (step > last_group_fade_steps)
        return;
    stream_handle &track = group_tracks[group_count - 1];
    setVolume(track, static_cast<float>(static_cast<double>(last_group_fade_steps - step) / last_group_fade_steps));
    if (step == last_group_fade_steps)
        stop(track);
}

void draw_crossing(int p)
{
    if (p == caption_position) {
        draw_sprite_region(screen, finale_caption_sprite, finale_caption_at);
        show_drawn({finale_caption_at.x, finale_caption_at.y, finale_caption_sprite.w, finale_caption_sprite.h});
    }
    if (p == hint_position) {
        const char *hint = current_language->escape_hint.text;
        textprintf_ex(screen, font_f12, esc_hint_at.x, esc_hint_at.y, make_colour(esc_hint_colour), -1, "%s", hint);
        show_drawn({esc_hint_at.x, esc_hint_at.y, text_length(font_f12, hint), text_height(font_f12)});
    }
    masked_blit(background, back_buffer, 0, crossing_band_y, 0, crossing_band_y, screen_width,
                crossing_band_height);
    draw_sprite_region(back_buffer, finale_figure_sprite, {crossing_start_x - p, crossing_band_y});
    masked_blit(spare_frame, back_buffer, 0, 0, foreground_strip_at.x, foreground_strip_at.y, screen_width,
                crossing_band_height);
    present_rows(crossing_band_y, crossing_band_height);
}

// Counts the sub-counts of one pixel, sleeping on the clock until each is
// due; false when Esc ends the crossing on the way.
static bool wait_for_next_pixel()
{
    for (int sub_count = 0; sub_count < sub_counts_per_pixel;) {
        if (escape_pressed())
            return false;
        leave_if_asked();
        wait_for_ticks(ticks_per_sub_count);
        const int t = ticks();
        if (t >= ticks_per_sub_count) {
            ++sub_count;
            take_ticks(t);
        }
    }
    return true;
}

// Paced by the clock, about 5 pixels a second; the band is drawn once per
// position and the game sleeps in between. Esc ends it, and the closing bars
// that follow then run to their end.
static void cross_screen()
{
    for (int p = 0;; ++p) {
        if (escape_pressed())
            break;
        leave_if_asked();
        draw_crossing(p);
        if (p >= crossing_last_position)
            return;
        if (!wait_for_next_pixel())
            break;
    }
    ignore_escape();
}

static void close_bars()
{
    const int black = makecol(0, 0, 0);
    for (int i = 1; i <= bar_steps; ++i) {
        vline(screen, i, 0, screen_height, black);
        vline(screen, screen_width - i, 0, screen_height, black);
        show_drawn({i, 0, 1, screen_height});
        show_drawn({screen_width - i, 0, 1, screen_height});
        pause_for(bar_pause_ms);
        setVolume(finale_track, static_cast<float>(static_cast<double>(bar_fade_span - i) / bar_fade_span));
    }
}

void play_finale()
{
    setVolume(finale_track, finale_volume);
    play(finale_track);
    blit(background, next_frame, 0, 0, 0, 0, screen_width, screen_height);
    run_curtain(level_curtain_colour, level_curtain_delay_ms, fade_last_group);
    replace_picture(spare_frame, finale_picture_file);
    copy_screen_without_mark(back_buffer);
    cross_screen();
    close_bars();
    stop(finale_track);
}
