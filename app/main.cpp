// SPDX-License-Identifier: MIT
// Kesmora: slide the rows and columns of the board until it matches the goal.

#include <allegro.h>

#include <cstring>
#include <string>

#include "app/game_loop.h"
#include "app/system.h"
#include "board/background.h"
#include "platform/graphics.h"
#include "platform/window.h"
#include "platform/loading.h"
#include "platform/input.h"
#include "platform/presenter.h"
#include "resources/folder_lock.h"
#include "resources/progress.h"
#include "screens/title.h"

// Reads the window's options; any other word is refused.
static void read_options(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--scale" && i + 1 < argc && std::strlen(argv[i + 1]) == 1 && argv[i + 1][0] >= '1' &&
            argv[i + 1][0] <= '4')
            request_scale(argv[++i][0] - '0');
        else if (option == "--fullscreen" || option == "--windowed")
            request_fullscreen(option == "--fullscreen");
        else
            fail_startup("unknown option or value", argv[i]);
    }
}

int main(int argc, char **argv)
{
    read_options(argc, argv);
    if (!lock_game_folder())
        fail_startup("another game is already running in this folder", nullptr);
    load_progress();
    init_system();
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
