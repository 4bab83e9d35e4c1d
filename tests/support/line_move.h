// SPDX-License-Identifier: MIT
// What a move does to the board, the one model that the unit tests, the
// solver and the automatic player all check the game against. A drag slides
// a whole row or column one cell, the tile that falls off one end coming back
// at the other; a shift slides it any number of cells, standing for that many
// drags the same way.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "board/layout.h"

enum class line_move
{
    row_left,    // cell (i, j) takes the tile of (i + 1, j)
    row_right,   // cell (i, j) takes the tile of (i - 1, j)
    column_up,   // cell (i, j) takes the tile of (i, j + 1)
    column_down  // cell (i, j) takes the tile of (i, j - 1)
};

// One drag: `line` is a row (0..4) or a column (0..8) as `dir` says.
struct move
{
    line_move dir;
    int line;
};

enum class axis : std::uint8_t
{
    row,
    column
};

// Positive amounts move right or down, negative ones left or up.
struct shift
{
    axis along;
    int line;
    int amount;
};

inline bool is_row(line_move m)
{
    return m == line_move::row_left || m == line_move::row_right;
}

inline const char *name_of(line_move m)
{
    switch (m) {
    case line_move::row_left:
        return "row_left";
    case line_move::row_right:
        return "row_right";
    case line_move::column_up:
        return "column_up";
    case line_move::column_down:
        return "column_down";
    }
    return "?";
}

// Cells in a line of that axis: 9 in a row, 5 in a column.
inline int line_length(axis along)
{
    return along == axis::row ? board_columns : board_rows;
}

// `cells` drags the way of `m`, as one shift.
inline shift shift_of(line_move m, int line, int cells = 1)
{
    const axis along = is_row(m) ? axis::row : axis::column;
    const bool forward = m == line_move::row_right || m == line_move::column_down;
    return {along, line, forward ? cells : -cells};
}

inline shift shift_of(move m)
{
    return shift_of(m.dir, m.line);
}

// The cell a tile at `cell` lands on after the shift.
inline int destination(int cell, shift s)
{
    int x = cell % board_columns, y = cell / board_columns;
    if (s.along == axis::row && y == s.line)
        x = ((x + s.amount) % board_columns + board_columns) % board_columns;
    if (s.along == axis::column && x == s.line)
        y = ((y + s.amount) % board_rows + board_rows) % board_rows;
    return cell_index(x, y);
}

// The tiles after the shift; a tile is anything the board holds: a colour
// number, a pixel value, a colour read off the screen.
template <typename Tile>
std::array<Tile, cell_count> shifted(const std::array<Tile, cell_count> &tiles, shift s)
{
    std::array<Tile, cell_count> out = tiles;
    for (int cell = 0; cell < cell_count; ++cell)
        out[destination(cell, s)] = tiles[cell];
    return out;
}

template <typename Tile>
std::array<Tile, cell_count> apply_move(const std::array<Tile, cell_count> &tiles, move m)
{
    return shifted(tiles, shift_of(m));
}

template <typename Tile>
std::array<Tile, cell_count> apply_moves(std::array<Tile, cell_count> tiles, const std::vector<move> &moves)
{
    for (const move &m : moves)
        tiles = apply_move(tiles, m);
    return tiles;
}
