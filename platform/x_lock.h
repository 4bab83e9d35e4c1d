// SPDX-License-Identifier: MIT
// The graphics library's X lock, held for a scope. The library's input
// thread talks to the same X connection; the lock counts its holder's
// nesting, so code the library calls with it held may take it again.
#pragma once

#include <allegro.h>

struct x_lock
{
    x_lock() { acquire_screen(); }
    ~x_lock() { release_screen(); }
    x_lock(const x_lock &) = delete;
    x_lock &operator=(const x_lock &) = delete;
};
