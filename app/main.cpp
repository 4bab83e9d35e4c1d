// SPDX-License-Identifier: MIT
// Kesmora: slide the rows and columns of the board until it matches the goal.

#include <allegro.h>

#include <cstring>

#include "app/game_loop.h"
#include "app/mute.h"
#include "app/system.h"
#include "board/background.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "resources/folder_lock.h"
#include "resources/progress.h"
#include "screens/title.h"

// The options this game reads: --mute.
static bool asked_for(int argc, char **argv, const char *option)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], option) == 0)
            return true;
    return false;
}

int main(int argc, char **argv)
{
    if (!lock_game_folder())
        fail_startup("another game is already running in this folder", nullptr);
    load_progress();
    init_system();
    if (asked_for(argc, argv, "--mute"))
        set_muted(true);
    try {
        show_pointer();
        play_title_sequence();
        show_rules_page();
        draw_game_background();
        wait_while_right_button_held();
        run_level_loop();
    } catch (const leave_request &) {
        release_system();
    }
    return 0;
}
END_OF_MAIN()
