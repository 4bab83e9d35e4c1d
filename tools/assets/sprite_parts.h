// SPDX-License-Identifier: MIT
// The sprites, each drawn into the sheet at its region. Sprites drawn at a
// fixed place blend their edges with the picture beneath that place.
#pragma once

#include "raster.h"
#include "resources/languages.h"
#include "typefaces.h"

void draw_close_buttons(picture &sheet, const picture &game_picture);
void draw_speed_button(picture &sheet, const picture &game_picture);
void draw_marker_box(picture &sheet);
void draw_mute_mark(picture &sheet);

void draw_heading(picture &sheet, const typefaces &type);
// The words are one language's.
void draw_banner(picture &sheet, const typefaces &type, const table_text &word);
void draw_caption(picture &sheet, const typefaces &type, const table_text &text);
void draw_finale_caption(picture &sheet, const typefaces &type, const picture &game_picture,
                         const table_text &word);

void draw_side_ornament(picture &sheet, const picture &game_picture);
void draw_finale_figure(picture &sheet);
