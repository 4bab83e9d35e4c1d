// SPDX-License-Identifier: MIT
// The level loop and the input loop: one level per pass, one poll per pass.
#pragma once

// Waits while the right mouse button alone is held.
void wait_while_right_button_held();

// Plays level after level; returns after the finale. Esc and the close
// buttons leave from inside it (leave_request).
void run_level_loop();
