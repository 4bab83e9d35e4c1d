// SPDX-License-Identifier: MIT
// Moves and solve times of the test suite's solver over the game's own deals:
// per level, the median and largest number of moves over the deals made with
// seeds 1..N (200 unless given), and the mean and slowest solve.
//   bench/solver_stats.sh [BUILD_DIR [DEALS]]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

#include "deals.h"

namespace {

// For each level, measure() makes and solves the deals of seeds 1..N and replays every solution
// against the goal. Only solves that reach it give samples; the others are just counted as
// failures. main() turns the samples into one row per level and pools the moves of all levels for
// the closing median.
constexpr int default_deals = 200;

struct level_stats
{
    // Filled in step with seconds: entry i of both belongs to the same solve, and a failed deal
    // adds to neither.
    std::vector<int> moves;
    std::vector<double> seconds;
    int failures = 0;
};

level_stats measure(int level, int deals)
{
    level_stats stats;
    const solver::board goal = solver::goal_of_level(level);
    for (int seed = 1; seed <= deals; ++seed) {
        const solver::board from = solver::deal_of_level(level, seed);
        // The clock runs around solve() alone, so making the deal and replaying the moves do not
        // count.
        const auto start = std::chrono::steady_clock::now();
        const auto moves = solver::solve(from, goal);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        // The test for no result must come first, since *moves may only be read when there is one.
        if (!moves || apply_moves(from, *moves) != goal) {
            ++stats.failures;
            continue;
        }
        stats.moves.push_back(static_cast<int>(moves->size()));
        stats.seconds.push_back(took.count());
    }
    return stats;
}

// Takes a copy, so sorting leaves the caller's samples in seed order. An even count gives the
// upper middle value: of 200 entries, v[100], the 101st smallest.
int median(std::vector<int> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    const int deals = argc > 1 ? std::atoi(argv[1]) : default_deals;
    std::printf("%d deals per level (seeds 1..%d)\n", deals, deals);
    std::printf("level colours median max   mean ms  max ms  failures\n");
    std::vector<int> all;
    double total_seconds = 0.0, slowest = 0.0;
    for (int level = 1; level <= level_count; ++level) {
        const solver::board goal = solver::goal_of_level(level);
        const level_stats s = measure(level, deals);
        double sum = 0.0;
        for (double t : s.seconds)
            sum += t;
        // max_element returns end() for an empty range, which must not be dereferenced, so a level
        // without solves shows 0.
        const double worst = s.seconds.empty() ? 0.0 : *std::max_element(s.seconds.begin(), s.seconds.end());
        const int most = s.moves.empty() ? 0 : *std::max_element(s.moves.begin(), s.moves.end());
        std::printf("%5d %7zu %6d %4d %9.2f %7.2f  %8d\n", level, std::set<int>(goal.begin(), goal.end()).size(),
                    median(s.moves), most, s.seconds.empty() ? 0.0 : 1000.0 * sum / s.seconds.size(),
                    1000.0 * worst, s.failures);
        all.insert(all.end(), s.moves.begin(), s.moves.end());
        total_seconds += sum;
        slowest = std::max(slowest, worst);
    }
    std::printf("all levels: median %d moves, %.1f s for %zu solves, slowest %.1f ms\n", median(all),
                total_seconds, all.size(), 1000.0 * slowest);
}
