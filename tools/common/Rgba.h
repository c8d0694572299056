#pragma once

/// The pixel every generator paints with.

#include <cstdint>

namespace lark::tools {

/// A straight (not premultiplied) colour with alpha, 0 to 255 per channel.
struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

}  // namespace lark::tools
