/*
 * Stores shapes as ASCII art, turns them into Figure lists, and finds the name of a shape from its
 * cells. The tables are static and shared by reference; named, widened and word build new rows
 * from them, which smallFigures, mediumFigures and largeFigures return as fresh copies. For
 * lookup, figureName indexes all three lists by Figure::key on its first call. Both the stored
 * figures and the queried cells go through shapeKey, so they match wherever the cells lie.
 */
#include "Figures.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

namespace figures {

namespace {

using Art = std::vector<std::string>;

// Letters and digits, five rows high. Strokes touch along edges where the letter allows,
// so the figure can be covered by larger pieces.
const std::vector<std::pair<std::string, Art>>& glyphs() {
    // A new entry needs exactly five rows of equal length: word reads five rows from each glyph,
    // and a short row would pull the following letters out of line. Names are one character long,
    // which glyph checks for.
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
        // Thin, with single-cell steps: too few large pieces fit it for the hard zone.
        {"tent", {"....#....", "...###...", "..#####..", ".###.###.", "###...###"}},
    };
    return table;
}

// No width filter applies to this table: the limit of 10 columns that mediumFigures checks for
// letters and words isn't checked here, so an entry reaches the caller at whatever size it is
// drawn.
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
        {"robot", {"..####..", "..#..#..", "########", "#.####.#", "..####..", "..#..#.."}},
        {"fox", {"#......#", "##....##", "########", ".#.##.#.", "..####..", "...##..."}},
        {"helicopter",
         {"#########.", "....#.....", ".######...", "#########.", ".######.##", "..#..#...."}},
        {"submarine", {".....#....", ".....##...", "..######..", "##########", ".########."}},
        {"dinosaur",
         {".....###", ".....#.#", ".....###", "#...###.", "#######.", ".######.", "..#..#.."}},
        {"tractor", {"..###.....", "..#.#.....", "##########", "##########", ".##....##."}},
        {"big umbrella",
         {"...####...", ".########.", "##########", "....#.....", "....#.....", "..#.#.....",
          "..###....."}},
    };
    return table;
}

// An entry is only a candidate: mediumFigures drops a word whose joined letters pass 10 columns or
// that uses a character with no glyph.
const std::vector<std::string>& words() {
    static const std::vector<std::string> table = {
        "HI", "OK", "GO", "UP", "NO", "OH", "ZOO", "AH",
        "YO", "TV", "IQ", "PC", "DJ", "US", "OX",  "UFO",
    };
    return table;
}

// Letters side by side with one blank column between them.
std::optional<Art> word(const std::string& text) {
    // Five empty rows that grow to the right letter by letter: for HI the top row is #.# after the
    // first letter and #.#.### after the second.
    Art rows(5);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // One character without a glyph voids the whole word, rather than leaving a gap in it.
        const Art* art = glyph(text[i]);
        if (art == nullptr)
            return std::nullopt;
        for (std::size_t r = 0; r < rows.size(); ++r)
            rows[r] += (i == 0 ? "" : ".") + (*art)[r];
    }
    return rows;
}

// Doubles every character, blanks included, and leaves the number of rows alone: #.# becomes
// ##..##, so gaps stay in proportion to strokes.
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

// Scans the table in order and returns a pointer into it. The table lives until the program ends,
// so the pointer can be kept; matching is exact, so 'a' finds nothing while 'A' does.
const std::vector<std::string>* glyph(char letter) {
    for (const auto& [name, art] : glyphs()) {
        if (name.size() == 1 && name[0] == letter)
            return &art;
    }
    return nullptr;
}

// Gives the same number as cellList().size(), without building the list.
int Figure::cells() const {
    int count = 0;
    for (const std::string& row : rows)
        count += static_cast<int>(std::count(row.begin(), row.end(), '#'));
    return count;
}

// Measures to the last '#' in a row, so blank columns on the right don't count while those on the
// left do. The whale's rows are 10 characters long, but none has a '#' beyond index 8, so its
// width is 9.
int Figure::width() const {
    int widest = 0;
    for (const std::string& row : rows) {
        const std::size_t last = row.find_last_of('#');
        // A row without '#' yields npos, which must not reach the cast.
        if (last != std::string::npos)
            widest = std::max(widest, static_cast<int>(last) + 1);
    }
    return widest;
}

// Goes row by row and left to right, and keeps the offsets of the art: the first cell of house,
// with top row .#., is (0, 1). Rows may differ in length, since each is read to its own end.
std::vector<board::Cell> Figure::cellList() const {
    std::vector<board::Cell> out;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            if (rows[r][c] == '#')
                out.push_back({static_cast<int>(r), static_cast<int>(c)});
        }
    }
    return out;
}

std::string Figure::key() const {
    return shapeKey(cellList());
}

// Shifts the cells so that the smallest row and column become 0, then writes them in reading
// order. A plus at (4,3) (5,2) (5,3) (5,4) (6,3) has top 4 and left 2 and becomes "0,1 1,0 1,1 1,2
// 2,1 ". Turned or mirrored shapes aren't folded together, and a cell listed twice appears twice
// in the text.
std::string shapeKey(std::span<const board::Cell> cells) {
    std::vector<board::Cell> sorted(cells.begin(), cells.end());
    int top = 0;
    int left = 0;
    // min_element returns the end iterator for an empty range, which can't be dereferenced, so an
    // empty input keeps 0 and 0 and gives an empty text.
    if (!sorted.empty()) {
        top = std::min_element(sorted.begin(), sorted.end(), [](board::Cell a, board::Cell b) {
                  return a.row < b.row;
              })->row;
        left = std::min_element(sorted.begin(), sorted.end(), [](board::Cell a, board::Cell b) {
                   return a.col < b.col;
               })->col;
    }
    // Row first, then column, so the order the cells arrive in has no effect on the text.
    std::sort(sorted.begin(), sorted.end(), [](board::Cell a, board::Cell b) {
        return a.row != b.row ? a.row < b.row : a.col < b.col;
    });
    std::string out;
    for (const board::Cell cell : sorted) {
        // The comma and space keep numbers apart: without them, row 1 column 11 and row 11 column
        // 1 would both read 111.
        out += std::to_string(cell.row - top);
        out += ',';
        out += std::to_string(cell.col - left);
        out += ' ';
    }
    return out;
}

// Every glyph first gets the letter prefix, then digits are renamed; the pictures join only after
// that loop, so it never sees their names.
std::vector<Figure> smallFigures() {
    std::vector<Figure> out = named(glyphs(), "letter ");
    for (auto& figure : out) {
        // The prefix is 7 characters with its space, so "letter 7" becomes "digit 7"; a different
        // prefix needs a different offset in substr.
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
        // Measures the length of the first row, relying on the rows being equally long. M has 5
        // columns and widens to exactly 10, so it stays; a glyph of 6 would reach 12 and be left
        // out.
        if (widened(art)[0].size() <= 10)
            out.push_back({"wide " + name, widened(art)});
    }
    for (Figure& picture : named(mediumPictures(), ""))
        out.push_back(std::move(picture));
    for (const std::string& text : words()) {
        // The optional is tested before it is read. OX takes 4 + 1 + 5 = 10 columns and stays,
        // while ZOO takes 4 + 1 + 4 + 1 + 4 = 14 and is dropped.
        if (auto art = word(text); art && (*art)[0].size() <= 10)
            out.push_back({"word " + text, *art});
    }
    return out;
}

std::vector<Figure> largeFigures() {
    return named(largePictures(), "");
}

std::string figureName(std::span<const board::Cell> cells) {
    // Initialised once, on the first call, and C++ makes other threads wait until that is done. It
    // is const afterwards, so lookups can share it.
    static const std::map<std::string, std::string> byKey = [] {
        std::map<std::string, std::string> table;
        // emplace leaves an existing key alone, so the earliest figure names a shape, in the order
        // small, medium, large. Turtle and car have identical rows, and both come back as turtle.
        for (const auto& catalogue : {smallFigures(), mediumFigures(), largeFigures()}) {
            for (const Figure& figure : catalogue)
                table.emplace(figure.key(), figure.name);
        }
        return table;
    }();
    const auto found = byKey.find(shapeKey(cells));
    return found == byKey.end() ? "" : found->second;
}

}  // namespace figures
