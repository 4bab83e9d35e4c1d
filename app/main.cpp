// SPDX-License-Identifier: MIT
// Kesmora: slide the rows and columns of the board until it matches the goal.

#include <allegro.h>

#include <cstdio>
#include <string>

#include "app/game_loop.h"
#include "app/mute.h"
#include "app/options.h"
#include "app/system.h"
#include "board/background.h"
#include "platform/fatal_failure.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/window.h"
#include "platform/presenter.h"
#include "platform/folder_lock.h"
#include "resources/installed_game.h"
#include "resources/languages.h"
#include "resources/progress.h"
#include "screens/title.h"

int main(int argc, char **argv)
{
    // Installed, even --help and --version answer from the player's folder,
    // which --help names.
    std::string complaint;
    if (!settle_installed_game(complaint)) {
        std::fprintf(stderr, "kesmora: %s\n", complaint.c_str());
        return 1;
    }
    const command_line options = read_command_line(argc, argv);
    if (options.what != command_line::request::play)
        return answer_command_line(options);
    if (!lock_game_folder())
        fail_startup("another game is already running in this folder", nullptr);
    load_progress();
    const settings kept = load_settings();
    const settings chosen = with_command_line(kept, options);
    current_language = chosen_language(options, kept, desktop_locale_variables());
    request_scale(chosen.scale);
    request_fullscreen(chosen.fullscreen);
    init_system();
    set_muted(chosen.muted);
    try {
        show_pointer();
        play_title_sequence();
        show_rules_page();
        draw_game_background();
        wait_while_right_button_held();
        run_level_loop();
    } catch (const leave_request &) {
    }
    // After the finale as after Esc: the window lets go of the library's
    // input thread before the library closes the display under it.
    release_system();
    return 0;
}
END_OF_MAIN()
