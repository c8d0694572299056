#include "Figures.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

namespace stagegen {

namespace {

using Art = std::vector<std::string>;

// Letters and digits, five rows high. Strokes touch along edges where the letter allows,
// so the figure can be covered by larger pieces.
const std::vector<std::pair<std::string, Art>>& glyphs() {
    static const std::vector<std::pair<std::string, Art>> table = {
        {"A", {"###", "#.#", "###", "#.#", "#.#"}},
        {"B", {"##.", "#.#", "###", "#.#", "###"}},
        {"C", {"###", "#..", "#..", "#..", "###"}},
        {"D", {"##.", "#.#", "#.#", "#.#", "###"}},
        {"E", {"###", "#..", "##.", "#..", "###"}},
        {"F", {"###", "#..", "##.", "#..", "#.."}},
        {"G", {"###", "#..", "#.#", "#.#", "###"}},
        {"H", {"#.#", "#.#", "###", "#.#", "#.#"}},
        {"I", {"###", ".#.", ".#.", ".#.", "###"}},
        {"J", {"..#", "..#", "..#", "#.#", "###"}},
        {"K", {"#.##", "###.", "##..", "###.", "#.##"}},
        {"L", {"#..", "#..", "#..", "#..", "###"}},
        {"M", {"##.##", "#####", "#.#.#", "#...#", "#...#"}},
        {"N", {"#..#", "##.#", "####", "#.##", "#..#"}},
        {"O", {".##.", "#..#", "#..#", "#..#", ".##."}},
        {"P", {"###", "#.#", "###", "#..", "#.."}},
        {"Q", {"###", "#.#", "#.#", "###", "..#"}},
        {"R", {"###", "#.#", "##.", "#.#", "#.#"}},
        {"S", {"####", "#...", "####", "...#", "####"}},
        {"T", {"###", ".#.", ".#.", ".#.", ".#."}},
        {"U", {"#.#", "#.#", "#.#", "#.#", "###"}},
        {"V", {"#...#", "##.##", ".#.#.", ".###.", "..#.."}},
        {"W", {"#...#", "#...#", "#.#.#", "#####", "##.##"}},
        {"X", {"##.##", ".###.", "..#..", ".###.", "##.##"}},
        {"Y", {"#.#", "###", ".#.", ".#.", ".#."}},
        {"Z", {"####", "..##", ".##.", "##..", "####"}},
        {"0", {"###", "#.#", "#.#", "#.#", "###"}},
        {"1", {".#.", "##.", ".#.", ".#.", "###"}},
        {"2", {"###", "..#", "###", "#..", "###"}},
        {"3", {"###", "..#", "###", "..#", "###"}},
        {"4", {"#.#", "#.#", "###", "..#", "..#"}},
        {"5", {"###", "#..", "###", "..#", "###"}},
        {"6", {"###", "#..", "###", "#.#", "###"}},
        {"7", {"###", "..#", "..#", "..#", "..#"}},
        {"8", {"###", "#.#", "###", "#.#", "###"}},
        {"9", {"###", "#.#", "###", "..#", "###"}},
    };
    return table;
}

const std::vector<std::pair<std::string, Art>>& smallPictures() {
    static const std::vector<std::pair<std::string, Art>> table = {
        {"heart", {".#.#.", "#####", "#####", ".###.", "..#.."}},
        {"arrow up", {"..#..", ".###.", "#####", "..#..", "..#.."}},
        {"arrow down", {"..#..", "..#..", "#####", ".###.", "..#.."}},
        {"arrow right", {"..#.", "..##", "####", "..##", "..#."}},
        {"arrow left", {".#..", "##..", "####", "##..", ".#.."}},
        {"plus", {".#.", "###", ".#."}},
        {"diamond", {"..#..", ".###.", "#####", ".###.", "..#.."}},
        {"mushroom", {".###.", "#####", "..#..", ".###."}},
        {"tree", {"..#..", ".###.", "#####", "..#.."}},
        {"fish", {"#.##.", "#####", "#.##."}},
        {"cup", {"#.#.", "####", "####", ".##."}},
        {"crown", {"#.#.#", "#####", "#####"}},
        {"boat", {"..#..", "..##.", "#####", ".###."}},
        {"key", {"##...", "#####", "##.#."}},
        {"bell", {".#.", "###", "###", "#####"}},
        {"hourglass", {"###", ".#.", "###"}},
        {"flag", {"###", "###", "#..", "#.."}},
        {"sword", {"..#", ".#.", "##.", "#.."}},
        {"candle", {".#.", ".#.", "###", "###"}},
        {"house", {".#.", "###", "#.#"}},
    };
    return table;
}

const std::vector<std::pair<std::string, Art>>& mediumPictures() {
    static const std::vector<std::pair<std::string, Art>> table = {
        {"cat", {"#...#", "##.##", "#####", "#.#.#", "#####", ".###."}},
        {"rabbit", {"#.#..", "#.#..", "###..", "####.", "#####", ".####"}},
        {"duck", {".##...", "###...", ".##..#", ".#####", "..###."}},
        {"turtle", {"..###..", ".#####.", "#######", ".#...#."}},
        {"snail", {"..###.", ".#...#", ".#.#.#", "#######"}},
        {"bird", {"..##..", ".####.", "##.###", "#####.", "..#..."}},
        {"cottage", {"...#...", "..###..", ".#####.", "#######", ".##.##.", ".##.##."}},
        {"car", {"..###..", ".#####.", "#######", ".#...#."}},
        {"rocket", {"..#..", ".###.", ".#.#.", ".###.", "#####", "#.#.#"}},
        {"umbrella", {".###.", "#####", "..#..", "..#..", "#.#..", "###.."}},
        {"anchor", {"..#..", "#####", "..#..", "#.#.#", "#####"}},
        {"music note", {"..####", "..#..#", "..#..#", "###.##", "###.##"}},
        {"ghost", {".###.", "#####", "#.#.#", "#####", "#.#.#"}},
        {"apple", {"...#.", "..#..", ".####", "#####", "#####", ".###."}},
        {"moon", {".###.", "##...", "##...", "##...", ".###."}},
        {"lightning", {"...##", "..##.", ".####", "..##.", ".##..", "##..."}},
        {"flower", {".#.#.", "#####", ".###.", "..#..", "#.#.#", ".###."}},
        {"cactus", {"..#..", "#.#..", "#.#.#", "#####", "..#..", ".###."}},
        {"bottle", {".#.", ".#.", "###", "###", "###", "###"}},
        {"chair", {"#...", "#...", "####", "####", "#..#", "#..#"}},
        {"teapot", {"..#....", ".###...", "#####.#", "#.#####", ".####.."}},
        {"smile", {"#####", "#.#.#", "#####", "#...#", "#####"}},
        {"star", {"..#..", "..#..", "#####", ".###.", "##.##"}},
        {"butterfly", {"##.##", "#####", ".###.", "#####", "##.##"}},
    };
    return table;
}

const std::vector<std::pair<std::string, Art>>& largePictures() {
    static const std::vector<std::pair<std::string, Art>> table = {
        {"elephant",
         {".####....", "######...", "#########", "##.######", "#..######", "#..##..##"}},
        {"whale",
         {"........#.", ".#####.##.", "#########.", "##.######.", "#########.", ".#######.."}},
        {"dog", {"##......", "####....", "#######.", "..######", "..######", "..#.#..#"}},
        {"cat sitting", {"#.#.....", "###.....", "###...#.", ".####.#.", ".######.", ".######."}},
        {"big heart", {".##..##.", "########", "########", ".######.", "..####..", "...##..."}},
        {"big star",
         {"....#....", "...###...", "#########", ".#######.", "..##.##..", ".##...##."}},
        {"castle", {"#.#.#.#.#", "#########", "#########", "###...###", "###...###"}},
        {"ship", {"....#....", "...###...", "..#####..", "....#....", "#########", ".#######."}},
        {"train", {"##.......", "##..####.", "#########", "#########", ".#.#..#.#"}},
        {"plane", {"....#....", "...###...", "#########", "...###...", "....#....", "..#####.."}},
        {"tent", {"....#....", "...###...", "..#####..", ".###.###.", "###...###"}},
        {"lighthouse", {"..##..", ".####.", "..##..", ".####.", ".####.", "######"}},
        {"big tree", {"...##...", "..####..", ".######.", "########", "...##...", "..####.."}},
        {"bus", {"#########", "#.#.#.#.#", "#########", "#########", ".#.....#."}},
        {"guitar", {"......##", ".....##.", ".###.#..", "#######.", "#####...", ".###...."}},
        {"crab", {"#......#", "##.##.##", ".######.", "########", ".#.#.#.#"}},
        {"owl", {"#.....#", "#######", "##.#.##", "#######", ".#####.", ".#...#."}},
        {"pig", {".#....#.", "########", "##.##.##", "########", ".######.", ".#.#.#.#"}},
        {"frog", {".##..##.", "########", "########", ".######.", "##.##.##"}},
        {"octopus", {"..####..", ".######.", "##.##.##", "########", "#.#.#.#."}},
        {"mug", {"######..", "########", "######.#", "########", "######..", ".####..."}},
        {"horse", {"......##", ".....###", "#######.", "#######.", "#.#..#.#", "#.#..#.#"}},
        {"snowman", {"...##...", "..####..", "...##...", ".######.", "########", ".######."}},
        {"watering can", {"#.......", "##.####.", ".#######", "..######", "..######", "...####."}},
        {"wide rocket",
         {"....#....", "...###...", "...###...", "..#####..", ".#######.", "##.###.##"}},
        {"big bell", {"...##...", "..####..", ".######.", ".######.", "########", "...##..."}},
        {"trophy", {"########", "#.####.#", ".######.", "...##...", "..####..", ".######."}},
        {"big mushroom",
         {"..#####..", ".#######.", "#########", "...###...", "...###...", "..#####.."}},
        {"top hat", {"...####...", "...####...", "...####...", "..######..", "##########"}},
        {"sailboat",
         {"....#.....", "....##....", "....###...", "....####..", "##########", ".########."}},
        {"shark", {"....#.....", "...##.....", ".#######.#", "##########", ".######..#"}},
        {"spaceship",
         {"....##....", "...####...", "..######..", "##########", "#.######.#", "....##...."}},
        {"cloud", {"...###....", ".######...", "#########.", "##########", ".########."}},
    };
    return table;
}

const std::vector<std::string>& words() {
    static const std::vector<std::string> table = {
        "HI", "OK", "GO", "UP", "NO", "OH", "ZOO", "AH",
        "YO", "TV", "IQ", "PC", "DJ", "US", "OX",  "UFO",
    };
    return table;
}

// Letters side by side with one blank column between them.
std::optional<Art> word(const std::string& text) {
    Art rows(5);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Art* art = glyph(text[i]);
        if (art == nullptr)
            return std::nullopt;
        for (std::size_t r = 0; r < rows.size(); ++r)
            rows[r] += (i == 0 ? "" : ".") + (*art)[r];
    }
    return rows;
}

Art widened(const Art& art) {
    Art out;
    for (const std::string& row : art) {
        std::string wide;
        for (const char ch : row)
            wide += std::string(2, ch);
        out.push_back(wide);
    }
    return out;
}

std::vector<Figure> named(const std::vector<std::pair<std::string, Art>>& table,
                          const std::string& prefix) {
    std::vector<Figure> out;
    out.reserve(table.size());
    for (const auto& [name, art] : table)
        out.push_back({prefix + name, art});
    return out;
}

}  // namespace

const std::vector<std::string>* glyph(char letter) {
    for (const auto& [name, art] : glyphs()) {
        if (name.size() == 1 && name[0] == letter)
            return &art;
    }
    return nullptr;
}

int Figure::cells() const {
    int count = 0;
    for (const std::string& row : rows)
        count += static_cast<int>(std::count(row.begin(), row.end(), '#'));
    return count;
}

int Figure::width() const {
    int widest = 0;
    for (const std::string& row : rows) {
        const std::size_t last = row.find_last_of('#');
        if (last != std::string::npos)
            widest = std::max(widest, static_cast<int>(last) + 1);
    }
    return widest;
}

std::string Figure::key() const {
    std::string out;
    for (const std::string& row : rows)
        out += row.substr(0, row.find_last_of('#') + 1) + "/";
    return out;
}

std::vector<Figure> smallFigures() {
    std::vector<Figure> out = named(glyphs(), "letter ");
    for (auto& figure : out) {
        if (figure.name.back() >= '0' && figure.name.back() <= '9')
            figure.name = "digit " + figure.name.substr(7);
    }
    for (Figure& picture : named(smallPictures(), ""))
        out.push_back(std::move(picture));
    return out;
}

std::vector<Figure> mediumFigures() {
    std::vector<Figure> out;
    for (const auto& [name, art] : glyphs()) {
        if (widened(art)[0].size() <= 10)
            out.push_back({"wide " + name, widened(art)});
    }
    for (Figure& picture : named(mediumPictures(), ""))
        out.push_back(std::move(picture));
    for (const std::string& text : words()) {
        if (auto art = word(text); art && (*art)[0].size() <= 10)
            out.push_back({"word " + text, *art});
    }
    return out;
}

std::vector<Figure> largeFigures() {
    return named(largePictures(), "");
}

std::uint64_t Random::next() {
    state_ += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

int Random::below(int bound) {
    return bound <= 1 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(bound));
}

double Random::unit() {
    return static_cast<double>(next() >> 11) / static_cast<double>(1ULL << 53);
}

Figure compactShape(Random& random, int cells, int width, int height, const std::string& name) {
    const bool mirrored = random.below(3) != 0;
    std::set<std::pair<int, int>> shape;
    const int midCol = (width - 1) / 2;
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
                score += random.below(4);
                if (score > bestScore) {
                    bestScore = score;
                    best.assign(1, {nr, nc});
                } else if (score == bestScore) {
                    best.emplace_back(nr, nc);
                }
            }
        }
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
