#pragma once

/// Writes a canvas as a PNG with fixed settings, so equal pixels give equal bytes: a palette
/// picture when it has at most 256 colours, RGB when it is opaque, RGBA otherwise.

#include <string>

#include "tools/assetgen/Canvas.h"

namespace lark::art {

/// Encodes the canvas as PNG bytes; empty on failure.
std::string encodePng(const Canvas& canvas);

}  // namespace lark::art
