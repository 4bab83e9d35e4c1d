// SPDX-License-Identifier: MIT
#include "assets.h"
#include "sprite_parts.h"

// Builds the whole sheet in one picture: it starts as mask colour throughout, each part draws
// itself into its own region, and the gradient-filled regions are dithered last, once nothing more
// will be drawn over them. The tile strip is absent from that list because draw_tile_strip()
// dithers its own tiles and then restores the exact grid colour, which a second pass could break
// up.
picture draw_sprite_sheet(const typefaces &type, const picture &game_picture, const language_table &words)
{
    picture sheet = make_picture(sprite_sheet_min_width, sprite_sheet_min_height, mask_colour);
    draw_tile_strip(sheet);
    draw_close_buttons(sheet, game_picture);
    draw_speed_button(sheet, game_picture);
    draw_marker_box(sheet);
    draw_mute_mark(sheet);
    draw_side_ornament(sheet, game_picture);
    draw_heading(sheet, type);
    draw_banner(sheet, type, words.banner);
    draw_caption(sheet, type, words.caption);
    draw_finale_figure(sheet);
    draw_finale_caption(sheet, type, game_picture, words.finale_word);
    // The drawn sprites' gradients; the buttons and markers the game tests
    // keep their exact colours.
    for (const region &r : {close_button_sprite, close_button_lit_sprite, side_ornament_sprite, heading_sprite,
                            banner_sprite, caption_sprite, finale_figure_sprite, finale_caption_sprite,
                            mute_mark_sprite})
        dither_for_16_bit(sheet, r);
    return sheet;
}
