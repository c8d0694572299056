#pragma once

/// Writes pixels as a PNG with fixed settings, so equal pixels give equal bytes: a palette
/// picture when it has at most 256 colours, RGB when it is opaque, RGBA otherwise.

#include <string>
#include <vector>

#include "tools/common/Rgba.h"

namespace lark::tools {

/// Encodes width x height pixels (rows top to bottom) as PNG bytes; empty on failure.
std::string encodePng(int width, int height, const std::vector<Rgba>& pixels);

}  // namespace lark::tools
