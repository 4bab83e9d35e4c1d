#include "app/game_loop.h"

#include <allegro.h>

#include "board/layout.h"
#include "board/level_setup.h"
#include "board/patterns.h"
#include "board/pointer.h"
#include "board/speed_button.h"
#include "platform/graphics.h"
#include "resources/music.h"
#include "resources/progress.h"
#include "screens/finale.h"
#include "screens/level_banner.h"

enum class input_end
{
    escape,
    solved,
    closed
};

constexpr int poll_pause_ms = 1;
constexpr int solved_pause_ms = 550;

void wait_while_right_button_held()
{
    while (mouse_b == 2) {
    }
}

static painted_face close_button_shown;

// Drawn straight onto the screen: lit while the pointer is on it, plain
// while it is nowhere in particular, left alone over the board or speed button.
static void draw_close_button()
{
    if (hover_zone != zone_close && hover_zone != zone_none)
        return;
    if (!needs_painting(close_button_shown, hover_zone))
        return;
    draw_sprite_region(screen, hover_zone == zone_close ? close_button_lit_sprite : close_button_sprite,
                       close_button_at);
}

static input_end run_input_loop()
{
    for (;;) {
        if (key[KEY_ESC])
            return input_end::escape;
        game::poll_mouse();
        handle_speed_button();
        handle_board_drag();
        rest(poll_pause_ms);
        if (matched_count == cell_count)
            return input_end::solved;
        draw_close_button();
        if ((hover_zone == zone_close && mouse_snapshot.b == 1) || window_close_requested)
            return input_end::closed;
    }
}

static void finish_level()
{
    start_group_track();
    rest(solved_pause_ms);
    play_level_complete();
    save_progress();
    if (current_level > level_count)
        play_finale();
}

game_end run_level_loop()
{
    while (!key[KEY_ESC]) {
        if (current_level > level_count)
            return game_end::finished;
        start_level();
        shuffle_and_deal();
        count_matches();
        present();
        set_mouse_sprite(arrow_sprite);
        reset_gesture();

        switch (run_input_loop()) {
        case input_end::escape:
            break;
        case input_end::solved:
            finish_level();
            break;
        case input_end::closed:
            return game_end::quit;
        }
    }
    return game_end::quit;
}
