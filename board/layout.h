// SPDX-License-Identifier: MIT
// Screen geometry, sprite-sheet regions and colours.
//
// Every drawing call and every pixel test of the game finds its place here.
// Colours are kept as RGB triples and turned into pixel values with
// make_colour() (platform/graphics.h), because the pixel layout is only
// known once the graphics mode is set.
#pragma once

#include "platform/points_regions_colours.h"

// --- screen -----------------------------------------------------------------

// screen_width, screen_height and colour_depth: with the value types, since
// the platform shows the picture at that size too.

// --- board ------------------------------------------------------------------

constexpr int board_columns = 9;
constexpr int board_rows = 5;
constexpr int cell_count = board_columns * board_rows;
constexpr int cell_size = 80;
constexpr int board_x = 40;
constexpr int board_y = 160;
constexpr int board_width = board_columns * cell_size;   // 720
constexpr int board_height = board_rows * cell_size;     // 400
// The one-pixel lines just past the right and bottom edges that the 81 x 81
// goal tiles and every shift step write.
constexpr int closing_column_x = board_x + board_width;  // 760
constexpr int closing_row_y = board_y + board_height;    // 560

inline constexpr int cell_x(int i) { return board_x + cell_size * i; }
inline constexpr int cell_y(int j) { return board_y + cell_size * j; }
inline constexpr int cell_index(int i, int j) { return board_columns * j + i; }

// The pixel the match count reads: the cell's centre.
inline constexpr point board_sample(int i, int j)
{
    return {cell_x(i) + cell_size / 2, cell_y(j) + cell_size / 2};
}

// --- hover zones ------------------------------------------------------------
// The board without its first pixel column and row, and the parts of the
// close and speed buttons that react to the pointer.

constexpr region board_zone{board_x + 1, board_y + 1, board_width - 1, board_height - 1};
constexpr region close_zone{758, 19, 24, 22};
constexpr region speed_zone{25, 54, 27, 23};

// --- keyboard cursor ----------------------------------------------------------
// A frame inside one cell: a dark ring that stands out from every tile face
// (at least 3 : 1) with a light ring inside it, so the pair shows as an edge
// of black against white whatever the face: the light ring carries it on the
// dark faces, the dark ring on the light ones.

constexpr int cursor_inset = 2;        // from the cell's edge to the frame
constexpr int cursor_dark_width = 3;
constexpr int cursor_light_width = 3;
constexpr rgb cursor_dark_colour{0, 0, 0};
constexpr rgb cursor_light_colour{255, 250, 232};
constexpr int cursor_start_column = board_columns / 2;
constexpr int cursor_start_row = board_rows / 2;

// --- goal thumbnail -----------------------------------------------------------

constexpr int thumb_x = 70;
constexpr int thumb_y = 13;
constexpr int thumb_scale = 4;
constexpr int thumb_width = board_width / thumb_scale;    // 180
constexpr int thumb_height = board_height / thumb_scale;  // 100
constexpr int thumb_cell = cell_size / thumb_scale;       // 20
constexpr rgb thumb_frame_colour{100, 100, 100};

inline constexpr point thumb_sample(int i, int j)
{
    return {thumb_x + 10 + thumb_cell * i, thumb_y + 10 + thumb_cell * j};
}

// --- remaining-count display ------------------------------------------------

constexpr region count_area{140, 120, 50, 40};
constexpr point count_text_wide{148, 122};    // 10..45
constexpr point count_text_narrow{153, 122};  // 1..9
constexpr rgb count_colour{200, 200, 200};

// --- speed control ----------------------------------------------------------

constexpr int speed_count = 5;  // shown as "1".."5"
constexpr point speed_label_at{17, 36};
constexpr rgb speed_label_colour{160, 160, 50};
constexpr point speed_button_at{22, 50};
constexpr point speed_digit_at{30, 48};
constexpr rgb speed_digit_normal{66, 166, 166};
constexpr rgb speed_digit_lit{20, 200, 200};
constexpr rgb speed_button_face{0, 84, 84};

// --- close button and fixed decorations -------------------------------------

constexpr point close_button_at{755, 15};
constexpr region close_patch{730, 14, 60, 60};
constexpr point side_ornament_at{255, 26};
constexpr point heading_at{510, 10};
constexpr point title_heading_at{200, 80};

// --- level banner -------------------------------------------------------------

constexpr int marker_box_count = 5;
constexpr point marker_box_at{310, 114};
constexpr int marker_box_step = 85;
constexpr region level_number_strip{300, 100, 450, 14};

// The point inside level m's marker (m = 1..25) that the banner floodfills.
inline constexpr point marker_point(int m) { return {304 + 17 * m, 122}; }
// Where the number of level L is centred.
inline constexpr point level_number_at(int level) { return {17 * level + 303, 99}; }

constexpr rgb level_number_colour{66, 166, 166};
constexpr rgb marker_reached_colour{160, 130, 10};
constexpr rgb marker_current_colour{220, 200, 20};

// --- sprite sheet -------------------------------------------------------------

constexpr int sprite_sheet_min_width = 908;
constexpr int sprite_sheet_min_height = 418;
constexpr int tile_colours = 6;
constexpr int tile_strip_y = 26;
constexpr int goal_tile_size = cell_size + 1;  // takes the closing lines too

inline constexpr region tile_region(int v) { return {cell_size * v, tile_strip_y, cell_size, cell_size}; }
inline constexpr region goal_tile_region(int v) { return {cell_size * v, tile_strip_y, goal_tile_size, goal_tile_size}; }

constexpr region close_button_sprite{320, 155, 30, 30};
constexpr region close_button_lit_sprite{351, 155, 30, 30};
constexpr region speed_button_sprite{770, 150, 29, 29};
// The speed digit stands over the button's top edge and keeps to the button.
constexpr region speed_digit_area{speed_button_at.x, speed_digit_at.y, speed_button_sprite.w,
                                  speed_button_at.y + speed_button_sprite.h - speed_digit_at.y};
constexpr region marker_box_sprite{108, 284, 88, 20};
constexpr region side_ornament_sprite{146, 110, 71, 75};
constexpr region heading_sprite{380, 188, 190, 62};
constexpr region banner_sprite{0, 330, 455, 88};
constexpr region caption_sprite{510, 122, 170, 20};
constexpr region finale_figure_sprite{810, 20, 98, 105};
constexpr region finale_caption_sprite{590, 200, 156, 34};
// The speaker mark shown while the sound is muted, and its place: below the
// speed plate, left of the goal, where no screen draws, prints or is clicked.
constexpr region mute_mark_sprite{700, 150, 24, 24};
constexpr point mute_mark_at{12, 110};

// The colour sprite_sheet and the pictures use for "transparent".
constexpr rgb mask_colour{255, 0, 255};
