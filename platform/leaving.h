// SPDX-License-Identifier: MIT
// Asked to stop from outside (the session ending, Ctrl+C in a terminal), the
// game leaves at once.
#pragma once

// From now on a request to stop ends the process straight away, with the
// status a shell gives a program stopped that way.
void leave_at_once_when_asked();
