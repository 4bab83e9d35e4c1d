// SPDX-License-Identifier: MIT
#include "tile_colours.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace
{
// Recognises whole board cells by comparing their pixels with tiles learnt from the dealt board.
// learn_tile_looks must fill the table first; broken_cells and line_whole then look up each cell's
// sample colour in it and compare the full cell with the tile found. Apart from that,
// number_colours turns two boards of colours into solver numbers, which works only for boards that
// pass same_colour_counts.
region cell_area(int i, int j)
{
    return {cell_x(i), cell_y(j), cell_size, cell_size};
}

// The pointer leads into `looks` and may dangle once a tile is added there; null means the colour
// was not learnt.
const std::vector<rgb> *tile_of(const tile_looks &looks, rgb colour)
{
    for (const auto &[c, pixels] : looks)
        if (same_colour(c, colour))
            return &pixels;
    return nullptr;
}

bool cell_whole(const image &picture, const tile_looks &looks, int i, int j)
{
    const std::vector<rgb> *tile = tile_of(looks, pixel_at(picture, board_sample(i, j)));
    // A sample colour that was never learnt makes the cell broken too.
    return tile && same_colours(cut(picture, cell_area(i, j)), *tile);
}

std::tuple<int, int, int> key_of(rgb c)
{
    return {c.r, c.g, c.b};
}
}  // namespace

testing::AssertionResult learn_tile_looks(const image &dealt, tile_looks &looks)
{
    looks.clear();
    for (int j = 0; j < board_rows; ++j)
        for (int i = 0; i < board_columns; ++i) {
            const rgb colour = pixel_at(dealt, board_sample(i, j));
            const std::vector<rgb> cell = cut(dealt, cell_area(i, j));
            if (const std::vector<rgb> *known = tile_of(looks, colour)) {
                if (!same_colours(*known, cell))
                    return testing::AssertionFailure()
                           << "two dealt cells of colour " << describe(colour) << " look different, one of them ("
                           << i << ", " << j << ")";
            } else {
                looks.emplace_back(colour, cell);
            }
        }
    return testing::AssertionSuccess();
}

std::vector<int> broken_cells(const image &picture, const tile_looks &looks)
{
    std::vector<int> broken;
    for (int j = 0; j < board_rows; ++j)
        for (int i = 0; i < board_columns; ++i)
            if (!cell_whole(picture, looks, i, j))
                broken.push_back(cell_index(i, j));
    return broken;
}

bool line_whole(const image &picture, const tile_looks &looks, move m)
{
    // k runs along the line: over columns when the move is in a row, over rows otherwise.
    for (int k = 0; k < (is_row(m.dir) ? board_columns : board_rows); ++k)
        if (!(is_row(m.dir) ? cell_whole(picture, looks, k, m.line) : cell_whole(picture, looks, m.line, k)))
            return false;
    return true;
}

bool same_colour_counts(const board_colours &a, const board_colours &b)
{
    // Sorted, the boards are equal exactly when each colour occurs equally often, wherever it
    // lies.
    std::vector<std::tuple<int, int, int>> x, y;
    for (int k = 0; k < cell_count; ++k) {
        x.push_back(key_of(a[k]));
        y.push_back(key_of(b[k]));
    }
    std::sort(x.begin(), x.end());
    std::sort(y.begin(), y.end());
    return x == y;
}

void number_colours(const board_colours &board, const board_colours &goal, solver::board &from,
                    solver::board &to)
{
    std::map<std::tuple<int, int, int>, int> numbers;
    // emplace keeps the number a colour already has, so goal colours A, B, A become 0, 1, 0.
    for (int k = 0; k < cell_count; ++k)
        to[k] = numbers.emplace(key_of(goal[k]), static_cast<int>(numbers.size())).first->second;
    // at() throws for a colour the goal does not have.
    for (int k = 0; k < cell_count; ++k)
        from[k] = numbers.at(key_of(board[k]));
}
