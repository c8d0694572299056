#pragma once

/// The figures stages are drawn from: hand-drawn pictures kept as ASCII art, and compact
/// shapes grown from a seed.

#include <cstdint>
#include <string>
#include <vector>

namespace stagegen {

/// A figure: its name and its rows, '#' for a target cell.
struct Figure {
    std::string name;
    std::vector<std::string> rows;

    /// Number of '#' cells.
    int cells() const;
    /// Widest row.
    int width() const;
    /// Number of rows.
    int height() const { return static_cast<int>(rows.size()); }
    /// The cells as one text, for telling figures apart.
    std::string key() const;
};

/// The 5-row picture of a letter or digit, or null when there is none.
const std::vector<std::string>* glyph(char letter);

/// Letters and digits in a 3 x 5 font (some letters wider), and small pictures.
std::vector<Figure> smallFigures();

/// The letters and digits drawn twice as wide, medium pictures and two-letter words.
std::vector<Figure> mediumFigures();

/// Large pictures.
std::vector<Figure> largeFigures();

/// A deterministic random source (splitmix64).
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    /// The next 64 random bits.
    std::uint64_t next();
    /// A uniform integer in [0, bound).
    int below(int bound);
    /// A uniform number in [0, 1).
    double unit();

  private:
    std::uint64_t state_;
};

/// A compact, often mirror-symmetric shape of about cells cells, at most width x height.
Figure compactShape(Random& random, int cells, int width, int height, const std::string& name);

}  // namespace stagegen
