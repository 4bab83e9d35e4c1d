// SPDX-License-Identifier: MIT
/* Stands in for the C library's rand() inside the game, so that a test can
   decide the shuffle. KESMORA_TEST_RAND lists the values to return, comma
   separated; after them rand() returns 0, and a shuffle swap of cell 0 with
   itself changes nothing. */
#include <stdlib.h>

int rand(void)
{
    static const char *next;
    static int started;
    if (!started) {
        next = getenv("KESMORA_TEST_RAND");
        started = 1;
    }
    if (!next || !*next)
        return 0;
    char *end;
    const long value = strtol(next, &end, 10);
    next = *end == ',' ? end + 1 : end;
    return (int)value;
}
