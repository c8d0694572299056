#pragma once

/// Writes a canvas as an RGBA PNG with fixed settings, so equal pixels give equal bytes.

#include <string>

#include "tools/assetgen/Canvas.h"

namespace lark::art {

/// Encodes the canvas as PNG bytes; empty on failure.
std::string encodePng(const Canvas& canvas);

}  // namespace lark::art
