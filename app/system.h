// SPDX-License-Identifier: MIT
// Start-up and the release sequence.
#pragma once

void init_system();
void release_system();
