// SPDX-License-Identifier: MIT
#include "board/background.h"

#include "board/layout.h"
#include "board/speed_button.h"
#include "platform/graphics.h"
#include "platform/loading.h"
#include "resources/data_files.h"

// Composes the static game screen in back_buffer from the bottom up. The background picture covers
// the full screen first, wiping what was there, so the sprites, the label and the digit must
// follow it.
void draw_game_background()
{
    replace_picture(background, game_background_file);
    blit(background, back_buffer, 0, 0, 0, 0, screen_width, screen_height);

    draw_sprite_region(back_buffer, side_ornament_sprite, side_ornament_at);
    draw_sprite_region(back_buffer, heading_sprite, heading_at);
    draw_sprite_region(back_buffer, close_button_sprite, close_button_at);
    // Left to right, so each box lies over its left neighbour's 3-pixel overlap.
    for (int k = 0; k < marker_box_count; ++k)
        draw_sprite_region(back_buffer, marker_box_sprite,
                           {marker_box_at.x + marker_box_step * k, marker_box_at.y});
    draw_sprite_region(back_buffer, speed_button_sprite, speed_button_at);

    // A background of -1 draws only the letters and keeps the picture between them.
    textprintf_ex(back_buffer, font_f12, speed_label_at.x, speed_label_at.y,
                  make_colour(speed_label_colour), -1, "SPEED");
    // Comes after the button, because the digit starts at y 48 and reaches over the button's top
    // edge at 50.
    print_speed_digit(back_buffer, speed_digit_normal);
}
