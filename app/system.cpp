// SPDX-License-Identifier: MIT
#include "app/system.h"

#include <ctime>

#include <allegro.h>

#include "app/data_check.h"
#include "app/mute.h"
#include "board/layout.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/leaving.h"
#include "platform/loading.h"
#include "platform/presenter.h"
#include "platform/window.h"
#include "resources/data_files.h"
#include "resources/languages.h"
#include "resources/settings.h"
#include "resources/text_slots.h"

static const char window_title[] = "Kesmora v 1.0";

void init_system()
{
    start_graphics_library();
    // After the library has put in its own handlers, which this replaces.
    leave_at_once_when_asked();
    install_mouse();
    install_keyboard();
    open_window(screen_width, screen_height, colour_depth);
    start_presenter();
    watch_input();
    // The sound needs nothing of the graphics library: music and click have
    // their own output, opened before main.

    back_buffer = make_bitmap(screen_width, screen_height);
    next_frame = make_bitmap(screen_width, screen_height);
    prev_frame = make_bitmap(screen_width, screen_height);
    spare_frame = make_bitmap(screen_width, screen_height);
    set_window_title(window_title);
    // One spare column and row: the up and left shifts read one line past the board.
    row_strip = make_bitmap(board_width + 1, cell_size);
    column_strip = make_bitmap(cell_size, board_height + 1);
    check_pictures();
    check_languages();
    background = load_picture(title_picture_file);
    sprite_sheet = load_picture(language_file(*current_language, sprite_sheet_file).c_str());
    watch_mute_toggle();
    // Fullscreen or not, as last chosen in a game, is kept for the next.
    on_fullscreen_toggled = [] { keep_fullscreen(fullscreen_shown()); };
    arrow_sprite = load_picture(pointer_file);
    srand(time(nullptr));

    font_f12 = load_game_font(font_f12_file);
    font_f16 = load_game_font(font_f16_file);
    font_f18 = load_game_font(font_f18_file);
    check_fonts();
    load_text_slots();
}

void release_system()
{
    release_graphics();
}
