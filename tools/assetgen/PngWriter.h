#pragma once

/// Writes a canvas as a PNG through the generators' shared encoder.

#include <string>

#include "tools/assetgen/Canvas.h"
#include "tools/common/PngEncoder.h"

namespace lark::art {

/// Encodes the canvas as PNG bytes; empty on failure.
inline std::string encodePng(const Canvas& canvas) {
    return tools::encodePng(canvas.width(), canvas.height(), canvas.pixels());
}

}  // namespace lark::art
