#pragma once

/// The program's icon for the desktop's menus and its window: the easy zone's mascot, drawn
/// at each icon size and written as SVG from the same parts.

#include <string>

#include "tools/assetgen/Canvas.h"

namespace lark::art {

/// The icon at `size` pixels square: the mascot's picture scaled as a whole, rims included.
Canvas iconPicture(int size);

/// The icon's SVG document.
std::string iconSvg();

/// The file bytes (PNG or SVG) of an icon by asset name; empty for a name that is no icon.
std::string renderIcon(const std::string& name);

}  // namespace lark::art
