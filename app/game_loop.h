// The level loop and the input loop: one level per pass, one poll per pass.
#pragma once

enum class game_end
{
    quit,     // Esc or a close button: the release sequence follows
    finished  // the finale has run: main simply returns
};

// Waits, without sleeping, while the right mouse button alone is held.
void wait_while_right_button_held();

game_end run_level_loop();
