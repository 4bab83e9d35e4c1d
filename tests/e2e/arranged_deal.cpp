// SPDX-License-Identifier: MIT
#include "arranged_deal.h"

#include "board/layout.h"

// Finds a goal row with unequal tiles, spells the swaps that turn it as rand() values and preloads
// them into the game.
int turnable_row(const int *goal)
{
    for (int j = 0; j < board_rows - 1; ++j)
        for (int i = 1; i < board_columns; ++i)
            if (goal[cell_index(i, j)] != goal[cell_index(0, j)])
                return j;
    return -1;
}

std::string row_turned_right(int row)
{
    // Swapping the first cell with each later one takes a b c d through b a c d and c a b d to d a
    // b c.
    std::string values;
    for (int i = 1; i < board_columns; ++i)
        values += std::to_string(cell_index(0, row)) + "," + std::to_string(cell_index(i, row)) + ",";
    return values;
}

game_setup arranged_deal(const std::string &rand_values)
{
    game_setup setup;
    if (!windows_game())
        setup.environment = {std::string("LD_PRELOAD=") + E2E_FIXED_RAND, "KESMORA_TEST_RAND=" + rand_values};
    return setup;
}
