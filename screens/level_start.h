// SPDX-License-Identifier: MIT
// The start of a level: its number and markers, its goal, and the curtain
// that reveals them while the previous music fades.
#pragma once

void start_level();
