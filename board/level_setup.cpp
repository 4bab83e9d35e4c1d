// SPDX-License-Identifier: MIT
#include "board/level_setup.h"

#include <cstdlib>
#include <utility>

#include "board/layout.h"
#include "board/patterns.h"
#include "platform/graphics.h"
#include "platform/presenter.h"
#include "platform/input.h"
#include "platform/mute_mark.h"

// Draws the goal, shuffles and deals the tiles, and counts the cells that match by comparing
// pixels in back_buffer. The shuffle overwrites the running level's pattern, so afterwards the
// goal survives only as the thumbnail made by draw_goal. That fixes the order: draw_goal, then
// shuffle_and_deal, then count_matches after the deal and after every slide. The count left in
// matched_count is what the input code tests to see whether the level is solved.
int matched_count = 0;

// The shuffle never touches the last cell, so it always starts right.
constexpr int shuffled_cells = cell_count - 1;
constexpr int shuffle_swaps = 199;
constexpr int goal_pause_ms = 500;
constexpr int deal_pause_ms = 11;

void draw_goal()
{
    const int *pattern = current_pattern();
    // Goal tiles are 81 pixels wide and high, so each overlaps the next by one line, and the last
    // ones fill the closing lines at x 760 and y 560.
    for (int j = 0; j < board_rows; ++j)
        for (int i = 0; i < board_columns; ++i)
            draw_sprite_region(back_buffer, goal_tile_region(pattern[cell_index(i, j)]),
                               {cell_x(i), cell_y(j)});
    draw_sprite_region(back_buffer, close_button_sprite, close_button_at);
    // Every 4th pixel of the board, so each cell's centre lands on its
    // thumbnail sample point; the two rectangles do not overlap.
    stretch_blit(back_buffer, back_buffer, board_x, board_y, board_width, board_height, thumb_x,
                 thumb_y, thumb_width, thumb_height);
    // The frame runs along the thumbnail's edge, 10 pixels from the nearest sample point, so it
    // never changes a match.
    rect(back_buffer, thumb_x, thumb_y, thumb_x + thumb_width, thumb_y + thumb_height,
         make_colour(thumb_frame_colour));
}

void shuffle_pattern()
{
    int *pattern = current_pattern();
    for (int n = 0; n < shuffle_swaps; ++n) {
        // Indexes run from 0 to 43; drawing the same one twice just leaves that tile in place.
        const int a = rand() % shuffled_cells;
        const int b = rand() % shuffled_cells;
        std::swap(pattern[a], pattern[b]);
    }
}

void shuffle_and_deal()
{
    shuffle_pattern();
    pause_for(goal_pause_ms);

    const int *pattern = current_pattern();
    for (int j = 0; j < board_rows; ++j)
        for (int i = 0; i < board_columns; ++i) {
            draw_sprite_region(screen, tile_region(pattern[cell_index(i, j)]), {cell_x(i), cell_y(j)});
            show_drawn({cell_x(i), cell_y(j), cell_size, cell_size});
            // 45 tiles at 11 ms each make the deal last about half a second.
            pause_for(deal_pause_ms);
        }
    draw_sprite_region(screen, close_button_sprite, close_button_at);
    show_drawn({close_button_at.x, close_button_at.y, close_button_sprite.w, close_button_sprite.h});
    // The tiles went straight to the screen, so the composition has to catch up before
    // count_matches reads it.
    copy_screen_without_mark(back_buffer);
}

void count_matches()
{
    matched_count = 0;
    for (int j = 0; j < board_rows; ++j)
        for (int i = 0; i < board_columns; ++i) {
            const point on_board = board_sample(i, j), on_goal = thumb_sample(i, j);
            // Colours are compared, not tiles, so two tiles of one colour can stand in for each
            // other.
            if (getpixel(back_buffer, on_board.x, on_board.y) == getpixel(back_buffer, on_goal.x, on_goal.y))
                ++matched_count;
        }

    // Erased before the early return, so a solved board shows no number.
    erase_area(back_buffer, count_area);
    const int remaining = cell_count - matched_count;
    if (remaining == 0)
        return;
    // 10 is printed from x 148, 9 from x 153, which keeps one digit near the middle.
    const point at = remaining >= 10 ? count_text_wide : count_text_narrow;
    textprintf_ex(back_buffer, font_f18, at.x, at.y, make_colour(count_colour), -1, "%d", remaining);
}
