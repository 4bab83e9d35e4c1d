// SPDX-License-Identifier: MIT
#include "platform/library_windows.h"

// The library's pointer state, through its installed headers, as the 4.4
// release lays it out.
#if ALLEGRO_VERSION == 4 && ALLEGRO_SUB_VERSION == 4

#include <allegro/internal/aintern.h>
#include <allegro/platform/aintwin.h>

// The library sets its own pointer again whenever the pointer enters or
// leaves its range: it then shows this one instead of none.
void use_library_cursor(HCURSOR cursor)
{
    _win_hcursor = cursor;
}

#else

void use_library_cursor(HCURSOR)
{
}

#endif
