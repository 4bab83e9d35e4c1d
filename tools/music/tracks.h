// SPDX-License-Identifier: MIT
// The game's seven pieces of music.
#pragma once

#include <vector>

#include "score.h"

piece compose_intro();         // muz1: the title and the rules page, once
piece compose_group_1();       // muz2: after levels 1-5, looping
piece compose_group_2();       // muz3: levels 6-10
piece compose_group_3();       // muz4: levels 11-15
piece compose_group_4();       // muz5: levels 16-20
piece compose_group_5();       // muz6: levels 21-25
piece compose_finale();        // muz7: the finale, once
