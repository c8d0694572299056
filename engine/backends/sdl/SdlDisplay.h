#pragma once

/// What the renderer and the window share: the SDL window (or offscreen surface), the SDL
/// renderer drawing into it and the one design-to-window transform.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/backends/sdl/SdlBackend.h"
#include "engine/math/ViewTransform.h"

namespace lark {

class SdlDisplay {
  public:
    /// Opens a window, or an offscreen design-sized surface when headless; null on failure.
    static std::shared_ptr<SdlDisplay> open(const SdlBackendOptions& options, std::string* error);
    ~SdlDisplay();
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    /// The SDL renderer every draw goes through.
    SDL_Renderer* renderer() const { return renderer_; }
    /// The offscreen surface when headless, else null.
    SDL_Surface* surface() const { return surface_; }
    /// True when there is no window.
    bool headless() const { return window_ == nullptr; }
    /// True when presenting waits for the display.
    bool vsync() const { return vsync_; }

    /// Design to window pixels, for the current output size.
    const ViewTransform& view() const { return view_; }
    /// Window pixels per window point (mouse events come in points on high-DPI screens).
    Vec2 pixelsPerPoint() const { return pixelsPerPoint_; }
    /// Re-reads the output size after the window changed size.
    void refreshView();
    /// Counts the times the render targets lost their pixels (a reset device).
    std::uint64_t targetsLost() const { return targetsLost_; }
    void noteTargetsLost() { ++targetsLost_; }
    /// Counts the times the window may have lost what it showed (uncovered, resized).
    std::uint64_t picturesLost() const { return picturesLost_; }
    void notePictureLost() { ++picturesLost_; }

  private:
    SdlDisplay() = default;
    bool openWindow(const SdlBackendOptions& options, std::string* error);
    bool openOffscreen(std::string* error);

    Uint32 subsystems_ = 0;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool vsync_ = false;
    ViewTransform view_;
    Vec2 pixelsPerPoint_{1, 1};
    std::uint64_t targetsLost_ = 0;
    std::uint64_t picturesLost_ = 0;
};

}  // namespace lark
