#pragma once

/// What the display server itself says of a window. SDL records the size it asked for,
/// which a server with no window manager never grants to a full-screen request.

#include <functional>
#include <optional>

struct SDL_Window;

namespace lark {

/// A window as its display server has it.
struct ServerWindow {
    int width = 0;   ///< in window points
    int height = 0;  ///< in window points
    /// Whether a window manager is there to grant full screen at all.
    bool managed = false;
};

/// Asks the display server about a window; none when it cannot be asked.
using ServerWindowQuery = std::function<std::optional<ServerWindow>(SDL_Window*)>;

/// The X server's answer, through the X library SDL has loaded; none on other drivers,
/// where SDL's own record is all there is.
std::optional<ServerWindow> askX11Server(SDL_Window* window);

}  // namespace lark
