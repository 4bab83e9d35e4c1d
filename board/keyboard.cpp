// SPDX-License-Identifier: MIT
#include "board/keyboard.h"

#include <algorithm>
#include <iterator>

#include "board/key_cursor.h"
#include "board/layout.h"
#include "board/level_setup.h"
#include "board/slides.h"
#include "board/speed_button.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/key_bindings.h"
#include "platform/presenter.h"

// The arrow of the Shift+arrow slide last made, 0 for none.
static int held_slide_key;

// One arrow key and its unit step. Just one of dx and dy is nonzero in each table entry, which
// lets cursor_line_slide test them one after another.
struct arrow
{
    int scancode;
    int dx, dy;
};

constexpr arrow arrows[] = {{key_cursor_left, -1, 0},
                            {key_cursor_right, 1, 0},
                            {key_cursor_up, 0, -1},
                            {key_cursor_down, 0, 1}};

// Gives a pointer into the table, valid for the whole run, or null when the key is no arrow.
static const arrow *arrow_of(int scancode)
{
    for (const arrow &a : arrows)
        if (a.scancode == scancode)
            return &a;
    return nullptr;
}

// A sideways arrow slides the cursor's row, an upright one its column: Left with the cursor in row
// 2 gives {row_left, 2}.
static slide cursor_line_slide(const arrow &a)
{
    if (a.dx < 0)
        return {slide_way::row_left, cursor_row};
    if (a.dx > 0)
        return {slide_way::row_right, cursor_row};
    if (a.dy < 0)
        return {slide_way::column_up, cursor_column};
    return {slide_way::column_down, cursor_column};
}

// The match count and the composition follow every slide, as after a drag.
static void show_slide_made()
{
    // The count is drawn into the composition, so it has to come before the present that shows it.
    count_matches();
    present();
}

static void slide_cursor_line(const arrow &a)
{
    if (!cursor_shown)
        show_key_cursor();
    play_slide(cursor_line_slide(a));
    // From here on act_on_arrow ignores further presses of this arrow, and key_slide_repeats can
    // answer true.
    held_slide_key = a.scancode;
    show_slide_made();
}

// With Shift, a different arrow slides at once and takes over as the held one. Without it, the
// first arrow only reveals a hidden cursor and the next one moves it. Ctrl with an arrow does
// nothing.
static void act_on_arrow(const key_press &k, const arrow &a)
{
    // A held key's own repeats, should the window system send them, are not
    // new slides: the held slide repeats at its own pace.
    if (k.shift && !k.ctrl && a.scancode != held_slide_key)
        slide_cursor_line(a);
    else if (k.shift)
        return;
    else if (!k.ctrl && !cursor_shown)
        show_key_cursor();
    else if (!k.ctrl)
        move_key_cursor(a.dx, a.dy);
}

static void act_on_key(const key_press &k)
{
    if (const arrow *a = arrow_of(k.scancode)) {
        act_on_arrow(k, *a);
        return;
    }
    const bool undo = (k.scancode == key_undo && !k.ctrl) ||
                      (k.scancode == key_undo_with_ctrl && k.ctrl && !k.shift);
    const bool redo = (k.scancode == key_redo_with_ctrl && k.ctrl) ||
                      (k.scancode == key_undo_with_ctrl && k.ctrl && k.shift);
    // A step is taken back only when asked for, and the board is counted and shown again only if
    // there was one.
    if (undo && undo_slide())
        show_slide_made();
    if (redo && redo_slide())
        show_slide_made();
    if (k.scancode == key_speed && !k.ctrl)
        cycle_speed_by_key();
}

void handle_board_keys()
{
    key_press k;
    // The match count is tested first, so once a slide solves the level the presses behind it stay
    // untaken.
    while (matched_count < cell_count && take_key_press(k))
        act_on_key(k);
}

// Also drops the held slide once its arrow or Shift is up, so ask this before each repeat.
bool key_slide_repeats()
{
    if (held_slide_key && !(key_held(held_slide_key) && shift_held()))
        held_slide_key = 0;
    return held_slide_key && matched_count < cell_count;
}

void repeat_key_slide()
{
    // Needs a held arrow: with held_slide_key at 0 the lookup gives null.
    slide_cursor_line(*arrow_of(held_slide_key));
}

void reset_board_keys()
{
    // Otherwise an arrow still held from the last level would slide the new board.
    held_slide_key = 0;
}

page_keys take_page_keys()
{
    key_press k;
    page_keys asked;
    // Takes every waiting press, so both answers must be read from this one result.
    while (take_key_press(k)) {
        asked.go_on = asked.go_on ||
                      std::find(std::begin(go_on_keys), std::end(go_on_keys), k.scancode) != std::end(go_on_keys);
        asked.language = asked.language || (k.scancode == key_language && !k.ctrl);
    }
    return asked;
}

// A language press taken by this call is lost.
bool go_on_key_pressed()
{
    return take_page_keys().go_on;
}
