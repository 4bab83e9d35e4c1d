// SPDX-License-Identifier: MIT
// The search behind solve(): a beam over drag counts.
#pragma once

#include <vector>

#include "cycle_choice.h"

namespace solver {

// Shifts turning `from` into `goal`, which hold the same colours the same
// number of times and, when every colour is different, differ by an even
// permutation. `width` boards are kept at each drag count.
std::vector<shift> search(const tiles &from, const tiles &goal, int width);

} // namespace solver
