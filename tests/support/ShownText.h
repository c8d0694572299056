#pragma once

// What the null renderer shows of labels: their laid-out text and their boxes on screen.

#include <string>

#include "engine/backends/null/NullBackend.h"
#include "engine/core/Node.h"
#include "engine/math/Geometry.h"

namespace larktest {

/// A node's content box in design space (for upright nodes).
lark::Rect worldRect(const lark::Node& node);
/// True when `inner` lies inside `outer` (edges may touch).
bool contains(const lark::Rect& outer, const lark::Rect& inner);
/// The lines a label showed in the renderer's last frame, joined by line breaks; "" when it
/// drew no text there.
std::string shownText(const lark::NullRenderer& renderer, const lark::Node& label);

}  // namespace larktest
