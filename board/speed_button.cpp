// SPDX-License-Identifier: MIT
#include "board/speed_button.h"

#include "platform/key_bindings.h"
#include "board/layout.h"
#include "board/pointer.h"
#include "platform/graphics.h"
#include "platform/presenter.h"
#include "platform/input.h"
#include "resources/music.h"

// Paints the speed digit and moves the speed on. Click and key both end in cycle_speed, which
// leaves the new digit lit on the screen and normal on back_buffer; handle_speed_button then picks
// the digit's colour from the pointer's zone and lit_by_key.
int speed_level = 0;

void print_speed_digit(BITMAP *target, rgb colour)
{
    // Background -1 is transparent, so an old digit shows through unless the button's sprite is
    // drawn first, as cycle_speed does.
    textprintf_ex(target, font_f16, speed_digit_at.x, speed_digit_at.y, make_colour(colour), -1,
                  "%d", speed_level + 1);
}


// Colour times speed_count plus speed_level: with five speeds, colour 3 at level 2 gives 17, a
// number no other pair shares.
static painted_face speed_digit_shown;

static void show_speed_digit(rgb colour)
{
    // The colour and the digit name the face.
    const long face = static_cast<long>(make_colour(colour)) * speed_count + speed_level;
    if (needs_painting(speed_digit_shown, face)) {
        print_speed_digit(screen, colour);
        show_drawn(speed_digit_area);
    }
}

// Lit by the S key: the digit goes back to normal once the key is up,
// wherever the pointer is.
static bool lit_by_key;

static void cycle_speed()
{
    // The screen shows the new digit lit, back_buffer keeps it normal.
    draw_sprite_region(screen, speed_button_sprite, speed_button_at);
    // Wraps round: level 4, shown as "5", goes to 0, shown as "1".
    speed_level = (speed_level + 1) % speed_count;
    print_speed_digit(screen, speed_digit_lit);
    show_drawn(joined(speed_digit_area, {speed_button_at.x, speed_button_at.y, speed_button_sprite.w,
                                         speed_button_sprite.h}));
    // The digit was painted without show_speed_digit, so its record of the last face is out of
    // date.
    speed_digit_shown = {};
    draw_sprite_region(back_buffer, speed_button_sprite, speed_button_at);
    print_speed_digit(back_buffer, speed_digit_normal);
    play_click(click_volume_speed, click_pitch_speed);
}

void cycle_speed_by_key()
{
    cycle_speed();
    lit_by_key = true;
}

void handle_speed_button()
{
    const int pixel = getpixel(screen, mouse_snapshot.x, mouse_snapshot.y);
    if (lit_by_key) {
        // While the key is down nothing below runs, clicks included.
        if (key_held(key_speed))
            return;
        lit_by_key = false;
        if (hover_zone != zone_speed)
            show_speed_digit(speed_digit_normal);
    }
    if (hover_zone == zone_none) {
        show_speed_digit(speed_digit_normal);
        return;
    }
    if (hover_zone != zone_speed)
        return;
    if (pixel == make_colour(speed_button_face))
        show_speed_digit(speed_digit_lit);
    // Left button alone: with the right one also down, b is 3.
    if (mouse_snapshot.b != 1)
        return;

    cycle_speed();
    input_mark mark = mark_input();
    // Waits for every button to be let go, so one press moves the speed once.
    while (mouse_b != 0) {
        leave_if_asked();
        wait_for_input(mark);
    }
}
