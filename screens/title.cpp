// SPDX-License-Identifier: MIT
#include "screens/title.h"

#include <allegro.h>

#include <algorithm>
#include <string>

#include "board/keyboard.h"
#include "board/pointer.h"
#include "platform/graphics.h"
#include "platform/window.h"
#include "platform/loading.h"
#include "platform/presenter.h"
#include "platform/input.h"
#include "platform/mute_mark.h"
#include "resources/data_files.h"
#include "resources/language_files.h"
#include "resources/settings.h"
#include "resources/music.h"
#include "resources/text_slots.h"
#include "screens/curtain.h"

// The slots cut a line where no font could print any more of it.
static_assert(text_line_limit >= screen_width);

constexpr int title_pause_ms = 1000;
constexpr int typing_pause_ms = 3;
constexpr int rules_pause_ms = 500;
constexpr int button_poll_ms = 2;
constexpr float intro_volume = 0.4f;
constexpr point shadow_offset{1, 1};

// Slot texts are printed as they stand: a "%" in a line is just a character.
static void print_text(BITMAP *target, const std::string &text, point at, rgb colour)
{
    // The "%s" keeps the slot text out of the format string, and background -1 leaves the pixels
    // between the letters as they were.
    textprintf_ex(target, font_f16, at.x, at.y, make_colour(colour), -1, "%s", text.c_str());
}

static void print_shadowed(BITMAP *target, const std::string &text, point at, rgb colour)
{
    // The shadow goes first, so that the text covers it wherever the two overlap.
    print_text(target, text, {at.x + shadow_offset.x, at.y + shadow_offset.y}, text_shadow_colour);
    print_text(target, text, at, colour);
}

// L on the title or the rules page: the next language, kept for the next
// game; false when its files were refused at start-up.
static bool switch_to_next_language()
{
    const language_table &next = next_language();
    if (&next == current_language)
        return false;
    if (!language_usable(next)) {
        report_refused_language(next);
        return false;
    }
    switch_language(next);
    keep_language(&next);
    return true;
}

// The button's label in a language left behind goes, with its frame.
static void erase_continue_button()
{
    const point corner = continue_frame_top_left;
    const region button{corner.x, continue_label_y, continue_frame_bottom_right.x - corner.x + 1,
                        continue_frame_bottom_right.y - continue_label_y + 1};
    blit(background, screen, button.x, button.y, button.x, button.y, button.w, button.h);
    show_drawn(button);
}

// The title's lines into back_buffer, which holds the title picture.
static void print_title_lines()
{
    text_slots[credit_slot] = current_language->credit.text;
    for (int s = 1; s <= title_line_count; ++s)
        print_text(back_buffer, text_slots[s], {title_lines_at.x, title_line_y(s)}, title_line_colour);
}

// The title's lines in another language at once: as far as they were typed,
// lines 1 .. s - 1 whole and line s up to column x.
static void show_typed_lines(int s, int x)
{
    blit(background, back_buffer, title_lines_at.x, title_line_y(1), title_lines_at.x, title_line_y(1),
         screen_width - title_lines_at.x, title_line_step * title_line_count);
    print_title_lines();
    const int top = title_line_y(1);
    const region whole_lines{title_lines_at.x, top, screen_width - title_lines_at.x, title_line_y(s) - top};
    const region typed{title_lines_at.x, title_line_y(s), x - title_lines_at.x, title_line_step};
    blit(back_buffer, screen, whole_lines.x, whole_lines.y, whole_lines.x, whole_lines.y, whole_lines.w,
         whole_lines.h);
    blit(back_buffer, screen, typed.x, typed.y, typed.x, typed.y, typed.w, typed.h);
    show_drawn_rows(joined(whole_lines, typed));
}

// How many steps type line s: 13 a character, never past the screen's edge.
static int typing_steps(int s)
{
    return std::min(reveal_steps_per_char * ustrlen(text_slots[s].c_str()), screen_width - title_lines_at.x);
}

// Uncovers one line of back_buffer on the screen from left to right, as if
// typed: only 13 columns per character (plus the strip's width) ever get
// there, and never past the screen's right edge, however long the line. A
// line in another language from L on is typed to its own end.
static void type_title_line(int s)
{
    const int y = title_line_y(s);
    for (int j = 0; j < typing_steps(s); ++j) {
        const int x = title_lines_at.x + j;
        if (take_page_keys().language && switch_to_next_language())
            show_typed_lines(s, x);
        blit(back_buffer, screen, x, y, x, y, reveal_strip_width, title_line_step);
        show_drawn({x, y, reveal_strip_width, title_line_step});
        pause_for(typing_pause_ms);
    }
}

void play_title_sequence()
{
    replace_picture(background, title_picture_file);
    blit(background, screen, 0, 0, 0, 0, screen_width, screen_height);
    show_drawn_rows({0, 0, screen_width, screen_height});
    pause_for(title_pause_ms);
    copy_screen_without_mark(back_buffer);

    setVolume(intro_track, intro_volume);
    setRepeat(intro_track, false);
    play(intro_track);

    // On the screen only: a later present would erase it.
    draw_sprite_region(screen, heading_sprite, title_heading_at);
    show_drawn({title_heading_at.x, title_heading_at.y, heading_sprite.w, heading_sprite.h});
    pause_for(title_pause_ms);

    print_title_lines();
    for (int s = 1; s <= title_line_count; ++s)
        type_title_line(s);
    pause_for(title_pause_ms);

    show_pointer();
    while (!wait_next_button()) {
        show_typed_lines(title_line_count + 1, title_lines_at.x);
        erase_continue_button();
    }
}

// The rules page over the title picture, into next_frame.
static void draw_rules_page()
{
    blit(background, next_frame, 0, 0, 0, 0, screen_width, screen_height);
    for (int i = 0; i < rules_line_count; ++i)
        print_shadowed(next_frame, text_slots[rules_first_slot + i],
                       {rules_lines_at.x, rules_lines_at.y + rules_line_step * i}, rules_text_colour);
}

void show_rules_page()
{
    draw_rules_page();
    run_curtain(rules_curtain_colour, rules_curtain_delay_ms, nullptr);
    pause_for(rules_pause_ms);
    while (!wait_next_button()) {
        draw_rules_page();
        blit(next_frame, screen, 0, 0, 0, 0, screen_width, screen_height);
        show_drawn_rows({0, 0, screen_width, screen_height});
    }
}

static void draw_continue_frame(rgb colour)
{
    const point a = continue_frame_top_left, b = continue_frame_bottom_right;
    rect(screen, a.x, a.y, b.x, b.y, make_colour(colour));
    show_drawn({a.x, a.y, b.x - a.x + 1, b.y - a.y + 1});
}

static bool inside_frame(const mouse_state &m)
{
    // The outline itself does not count: x must be 353..434 and y 479..499.
    return m.x > continue_frame_top_left.x && m.x < continue_frame_bottom_right.x &&
           m.y > continue_frame_top_left.y && m.y < continue_frame_bottom_right.y;
}

static bool on_or_inside_frame(const mouse_state &m)
{
    // The outline counts here, unlike in inside_frame. At (352, 490) the pointer neither lights a
    // dim frame nor dims a lit one, so the frame does not flicker when the pointer moves along its
    // edge.
    return m.x >= continue_frame_top_left.x && m.x <= continue_frame_bottom_right.x &&
           m.y >= continue_frame_top_left.y && m.y <= continue_frame_bottom_right.y;
}

point continue_label_at(FONT *f, const char *label)
{
    return {continue_label_x(text_length(f, label)), continue_label_y};
}

bool wait_next_button()
{
    const char *label = current_language->continue_label.text;
    const point at = continue_label_at(font_f16, label);
    print_shadowed(screen, label, at, continue_label_colour);
    show_drawn({at.x, at.y, text_length(font_f16, label) + shadow_offset.x, text_height(font_f16) + shadow_offset.y});
    draw_continue_frame(continue_frame_colour);
    forget_presses();
    bool lit = false;
    for (;;) {
        game::poll_mouse();
        const mouse_state m = mouse_snapshot;
        if (inside_frame(m) && !lit) {
            draw_continue_frame(continue_frame_lit_colour);
            lit = true;
        }
        if (!on_or_inside_frame(m) && lit) {
            draw_continue_frame(continue_frame_colour);
            lit = false;
        }
        if (inside_frame(m) && m.b == 1)
            break;
        const page_keys keys = take_page_keys();
        if (keys.go_on)
            break;
        if (keys.language && switch_to_next_language())
            return false;
        pause_for(button_poll_ms);
    }
    pause_for(button_poll_ms);
    play_click(click_volume_full, click_pitch_normal);
    return true;
}
