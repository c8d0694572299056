#pragma once

/// The window's size, place and full-screen state, kept in a small file between runs.

#include <optional>
#include <string>

namespace lark {

/// A window's place on the desktop in window points, as it was when last windowed, and
/// whether it was in full screen.
struct WindowPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool fullscreen = false;
    friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};

/// The place kept in `path`; nothing when there is no such file or it is not one we wrote
/// (a size under 100 points counts as damaged).
std::optional<WindowPlace> readWindowPlace(const std::string& path);
/// Writes `place` to `path`, making its folder; false when it cannot be written.
bool writeWindowPlace(const std::string& path, const WindowPlace& place);

}  // namespace lark
