// SPDX-License-Identifier: MIT
#include "line_shift.h"

#include <cstdlib>

namespace solver {

std::vector<shift> every_shift()
{
    std::vector<shift> all;
    for (const axis along : {axis::row, axis::column}) {
        const int lines = along == axis::row ? board_rows : board_columns;
        // Half the line each way reaches every position; on a line of even length, both the half
        // shift and its negative are listed.
        const int reach = line_length(along) / 2;
        for (int line = 0; line < lines; ++line)
            for (int k = -reach; k <= reach; ++k)
                if (k != 0)
                    all.push_back({along, line, k});
    }
    return all;
}

std::vector<shift> simplified(const std::vector<shift> &shifts)
{
    std::vector<shift> out;
    for (const shift &s : shifts) {
        // Shifts of parallel lines don't affect each other, so a shift may merge with an earlier
        // one on its line as long as no shift along the other axis lies between. The search walks
        // back only through that last run.
        auto same_line = out.end();
        for (auto it = out.end(); it != out.begin() && (it - 1)->along == s.along; --it)
            if ((it - 1)->line == s.line) {
                same_line = it - 1;
                break;
            }
        if (same_line == out.end()) {
            if (shortest(s.along, s.amount) != 0)
                out.push_back({s.along, s.line, shortest(s.along, s.amount)});
            continue;
        }
        same_line->amount = shortest(s.along, same_line->amount + s.amount);
        // Row 2 by 1, row 5 by 1, row 2 by -1 leaves just row 5. Dropping a run's last shift
        // exposes the run before it, so nested undos cancel too.
        if (same_line->amount == 0)
            out.erase(same_line);
    }
    return out;
}

int total_drags(const std::vector<shift> &shifts)
{
    int n = 0;
    for (const shift &s : shifts)
        n += drags(s.along, s.amount);
    return n;
}

std::vector<move> drags_of(const std::vector<shift> &shifts)
{
    std::vector<move> moves;
    for (const shift &s : shifts) {
        // The sign picks the direction and the size the number of one-cell moves: a row shift
        // shortened to -2 becomes two row_left moves, and one shortened to 0 gives none.
        const int k = shortest(s.along, s.amount);
        const line_move d = s.along == axis::row ? (k > 0 ? line_move::row_right : line_move::row_left)
                                                 : (k > 0 ? line_move::column_down : line_move::column_up);
        for (int n = 0; n < std::abs(k); ++n)
            moves.push_back({d, s.line});
    }
    return moves;
}

} // namespace solver
