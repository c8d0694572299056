/*
 * Supplies repeatable random numbers and grows blob-like figures from them. compactShape starts at
 * a middle cell and adds one cell at a time, or a mirrored pair, then cuts the result to its
 * bounding box. Each draw moves the one state in Random on, so adding or reordering draws changes
 * what follows for the same seed.
 */
#include "Shapes.h"

#include <set>
#include <utility>
#include <vector>

namespace stagegen {

using figures::Figure;

std::uint64_t Random::next() {
    state_ += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

int Random::below(int bound) {
    // A bound of 1 or less gives 0 without using up a draw.
    return bound <= 1 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(bound));
}

double Random::unit() {
    // Keeps the top 53 bits, which a double holds exactly, so the result stays below 1.
    return static_cast<double>(next() >> 11) / static_cast<double>(1ULL << 53);
}

Figure compactShape(Random& random, int cells, int width, int height, const std::string& name) {
    const bool mirrored = random.below(3) != 0;
    std::set<std::pair<int, int>> shape;
    const int midCol = (width - 1) / 2;
    // In a mirrored shape one call can add two cells, so the shape may end one cell over the
    // number asked for.
    auto add = [&](int r, int c) {
        shape.insert({r, c});
        if (mirrored)
            shape.insert({r, width - 1 - c});
    };
    add(height / 2, midCol);
    const int dr[] = {-1, 1, 0, 0};
    const int dc[] = {0, 0, -1, 1};
    for (int guard = 0; static_cast<int>(shape.size()) < cells && guard < 10000; ++guard) {
        // Grow at the free neighbour with the most filled neighbours, ties broken at random:
        // that keeps the shape round without making it a rectangle.
        std::vector<std::pair<int, int>> best;
        int bestScore = -1;
        for (const auto& [r, c] : shape) {
            for (int d = 0; d < 4; ++d) {
                const int nr = r + dr[d];
                const int nc = c + dc[d];
                if (nr < 0 || nr >= height || nc < 0 || nc >= width || shape.contains({nr, nc}))
                    continue;
                int score = 0;
                for (int e = 0; e < 4; ++e)
                    score += shape.contains({nr + dr[e], nc + dc[e]}) ? 2 : 0;
                // A filled neighbour counts 2 and the random part is 0 to 3, so a cell with one
                // neighbour less can still win, but not one with two less.
                score += random.below(4);
                if (score > bestScore) {
                    bestScore = score;
                    best.assign(1, {nr, nc});
                } else if (score == bestScore) {
                    best.emplace_back(nr, nc);
                }
            }
        }
        // No free neighbour is left in the box, so the shape stays smaller than asked.
        if (best.empty())
            break;
        const auto [r, c] =
            best[static_cast<std::size_t>(random.below(static_cast<int>(best.size())))];
        add(r, c);
    }
    // Trim to the bounding box.
    int minR = height, maxR = 0, minC = width, maxC = 0;
    for (const auto& [r, c] : shape) {
        minR = std::min(minR, r);
        maxR = std::max(maxR, r);
        minC = std::min(minC, c);
        maxC = std::max(maxC, c);
    }
    Figure figure{name, {}};
    for (int r = minR; r <= maxR; ++r) {
        std::string row;
        for (int c = minC; c <= maxC; ++c)
            row += shape.contains({r, c}) ? '#' : '.';
        figure.rows.push_back(row);
    }
    return figure;
}

}  // namespace stagegen
