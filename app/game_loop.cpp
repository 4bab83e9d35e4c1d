// SPDX-License-Identifier: MIT
#include "app/game_loop.h"

#include <allegro.h>

#include "board/key_cursor.h"
#include "board/keyboard.h"
#include "board/layout.h"
#include "board/level_setup.h"
#include "board/patterns.h"
#include "board/pointer.h"
#include "board/slides.h"
#include "board/speed_button.h"
#include "platform/graphics.h"
#include "platform/window.h"
#include "platform/presenter.h"
#include "platform/input.h"
#include "resources/music.h"
#include "resources/progress.h"
#include "screens/finale.h"
#include "screens/level_complete.h"
#include "screens/level_start.h"

constexpr int poll_pause_ms = 1;
constexpr int solved_pause_ms = 550;

void wait_while_right_button_held()
{
    input_mark mark = mark_input();
    while (mouse_b == 2) {
        leave_if_asked();
        wait_for_input(mark);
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
    const region &face = hover_zone == zone_close ? close_button_lit_sprite : close_button_sprite;
    draw_sprite_region(screen, face, close_button_at);
    show_drawn({close_button_at.x, close_button_at.y, face.w, face.h});
}

// Nothing in a pass changes without input, but for a held drag or a held
// Shift+arrow, which shift their line again on every pass: otherwise the
// loop sleeps until the pointer, a key or the close request wakes it.
static void wait_for_next_pass()
{
    input_mark since_snapshot = mouse_snapshot_input;
    if (drag_repeats() || key_slide_repeats())
        pause_for(poll_pause_ms);
    else
        wait_for_input(since_snapshot);
}

// Returns when the level is solved; Esc and both close buttons leave.
static void play_until_solved()
{
    forget_presses();
    for (;;) {
        leave_if_asked();
        game::poll_mouse();
        handle_speed_button();
        handle_board_drag();
        if (key_slide_repeats())
            repeat_key_slide();
        handle_board_keys();
        if (matched_count == cell_count) {
            // The solved board goes on without the cursor.
            hide_key_cursor();
            pause_for(poll_pause_ms);
            return;
        }
        draw_close_button();
        if (hover_zone == zone_close && mouse_snapshot.b == 1)
            throw leave_request{};
        wait_for_next_pass();
    }
}

static void finish_level()
{
    start_group_track();
    pause_for(solved_pause_ms);
    play_level_complete();
    save_progress();
    if (current_level > level_count)
        play_finale();
}

void run_level_loop()
{
    while (current_level <= level_count) {
        start_level();
        shuffle_and_deal();
        count_matches();
        present();
        show_pointer(arrow_sprite);
        reset_gesture();
        reset_board_keys();
        clear_history(level_history);
        play_until_solved();
        finish_level();
    }
}
