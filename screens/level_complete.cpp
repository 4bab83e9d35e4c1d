// SPDX-License-Identifier: MIT
#include "screens/level_complete.h"

#include <allegro.h>

#include <algorithm>
#include <vector>

#include "board/keyboard.h"
#include "board/level_setup.h"
#include "platform/area_fill.h"
#include "platform/graphics.h"
#include "platform/presenter.h"
#include "platform/input.h"
#include "platform/window_paint.h"
#include "resources/levels.h"

constexpr int zoom_pause_ms = 3;
constexpr int pulse_pause_ms = 5;

static void zoom_banner()
{
    for (int n = 0; n < banner_zoom_frames; ++n) {
        blit(spare_frame, back_buffer, 0, 0, 0, 0, screen_width, screen_height);
        masked_stretch_blit(sprite_sheet, back_buffer, banner_sprite.x, banner_sprite.y, banner_sprite.w,
                            banner_sprite.h, banner_zoom_at.x - n, banner_zoom_at.y - n / 2,
                            banner_zoom_width + 2 * n, banner_zoom_height + n);
        present();
        pause_for(zoom_pause_ms);
    }
}

constexpr region whole_screen{0, 0, screen_width, screen_height};
constexpr region caption_area{caption_at.x, caption_at.y, caption_width, caption_height};

// The board's grid and the frame, as flood fills from their points would
// colour them: found once and recoloured on each pass. A pass is shown by
// painting the two shapes into the window, or, where the window cannot be
// painted, by copying a few rectangles that hold every pixel of both to the
// screen.
struct pulse_areas
{
    area_fill board = area_at(board_pulse_point);
    area_fill frame = area_at(frame_pulse_point);
    std::vector<region> cover;
    window_stencil board_stencil, frame_stencil;
    bool board_within_frame = false;  // the frame's paint covers the board's
    unsigned board_shape = 0, frame_shape = 0;  // when the cover and stencils were made
};

static void shape_pulse_areas(pulse_areas &areas, bool painting)
{
    if (!areas.cover.empty() && areas.board_shape == areas.board.shape && areas.frame_shape == areas.frame.shape)
        return;
    pixel_mask mask = make_mask(joined(areas.board.bounds, areas.frame.bounds));
    mark_area(mask, spare_frame, areas.board);
    mark_area(mask, spare_frame, areas.frame);
    areas.cover = cover_marked(mask, screen_copy_price());
    if (painting) {
        shape_stencil(areas.board_stencil, area_rectangles(spare_frame, areas.board), areas.board.bounds);
        shape_stencil(areas.frame_stencil, area_rectangles(spare_frame, areas.frame), areas.frame.bounds);
        areas.board_within_frame = areas.board.runs == areas.frame.runs;
    }
    areas.board_shape = areas.board.shape;
    areas.frame_shape = areas.frame.shape;
}

static void show_area(const region &r)
{
    blit(spare_frame, screen, r.x, r.y, r.x, r.y, r.w, r.h);
    show_drawn_rows(r);
}

static void copy_pulse(pulse_areas &areas)
{
    write_areas(areas.board, areas.frame);
    for (const region &r : areas.cover)
        show_area(r);
}

static void paint_pulse(pulse_areas &areas)
{
    const stencil_paint frame{&areas.frame_stencil, areas.frame.colour};
    if (areas.board_within_frame)
        paint_stencils({frame});
    else
        paint_stencils({{&areas.board_stencil, areas.board.colour}, frame});
}

// Only the two areas change from pass to pass (and what `also_changed`
// holds): showing them leaves the screen showing all of spare_frame, as a
// whole copy would.
static void show_pulse(pulse_areas &areas, const region &also_changed, bool painting)
{
    if (also_changed.w > 0) {
        write_areas(areas.board, areas.frame);
        show_area(also_changed);
    }
    if (painting)
        paint_pulse(areas);
    else
        copy_pulse(areas);
}

static std::vector<int> caption_area_pixels()
{
    std::vector<int> pixels;
    for (int y = caption_area.y; y < caption_area.y + caption_area.h; ++y)
        for (int x = caption_area.x; x < caption_area.x + caption_area.w; ++x)
            pixels.push_back(getpixel(spare_frame, x, y));
    return pixels;
}

// Draws the completion caption into spare_frame; true when that changed it
// (the first time, mostly: later the same pixels are drawn again).
static bool draw_caption(pulse_areas &areas)
{
    write_areas(areas.board, areas.frame);
    const std::vector<int> before = caption_area_pixels();
    masked_stretch_blit(sprite_sheet, spare_frame, caption_sprite.x, caption_sprite.y, caption_sprite.w,
                        caption_sprite.h, caption_at.x, caption_at.y, caption_width, caption_height);
    return caption_area_pixels() != before;
}

// Pulses the board and its frame in green until any mouse button is held
// or clicked, or Enter or Space is pressed; a button still held from the last move ends it before the
// first pass. Leaves the last pass in spare_frame and on the screen.
static void pulse_until_button()
{
    pulse_areas areas;
    const bool painting = can_paint_window();
    region also_changed = whole_screen;  // none when empty
    int g = pulse_start_green;
    bool rising = true;
    forget_presses();
    while ((held_buttons() | take_pressed_buttons()) == 0 && !go_on_key_pressed()) {
        g += rising ? pulse_step : -pulse_step;
        if (g > pulse_top)
            rising = false;
        else if (g < pulse_bottom)
            rising = true;
        fill_area(spare_frame, areas.board, makecol(0, g, 0), areas.frame);
        fill_area(spare_frame, areas.frame, makecol(0, pulse_green_sum - g, 0), areas.board);
        shape_pulse_areas(areas, painting);
        show_pulse(areas, also_changed, painting);
        also_changed = {};
        pause_for(pulse_pause_ms);
        // It reaches the screen with the next pass.
        if (g == caption_green && draw_caption(areas)) {
            forget_area(areas.board);
            forget_area(areas.frame);
            also_changed = caption_area;
        }
    }
    // The screen bitmap has not seen the painted passes.
    copy_pulse(areas);
    drop_stencil(areas.board_stencil);
    drop_stencil(areas.frame_stencil);
}

void play_level_complete()
{
    // Hides the close button: the level is over.
    masked_blit(background, back_buffer, close_patch.x, close_patch.y, close_patch.x, close_patch.y, close_patch.w,
                close_patch.h);
    blit(back_buffer, spare_frame, 0, 0, 0, 0, screen_width, screen_height);
    zoom_banner();
    blit(back_buffer, spare_frame, 0, 0, 0, 0, screen_width, screen_height);
    rect(spare_frame, board_frame_top_left.x, board_frame_top_left.y, board_frame_bottom_right.x,
         board_frame_bottom_right.y, make_colour(board_frame_colour));
    pulse_until_button();
    ++current_level;
    matched_count = 0;
}
