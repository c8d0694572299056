#pragma once

/// The generator's random source and the compact shapes it grows from it, for the stages
/// the catalogue's pictures do not fill.

#include <cstdint>
#include <string>

#include "Figures.h"

namespace stagegen {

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
figures::Figure compactShape(Random& random, int cells, int width, int height,
                             const std::string& name);

}  // namespace stagegen
