#pragma once

/// What the renderer and the window share: the SDL window (or offscreen surface), the SDL
/// renderer drawing into it and the one design-to-window transform.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/backends/sdl/SdlBackend.h"
#include "engine/backends/sdl/WindowPlace.h"
#include "engine/math/ViewTransform.h"

namespace lark {

class SdlDisplay {
  public:
    /// Opens a window, or an offscreen design-sized surface when headless; null on failure,
    /// with `noDisplay` set when there was no display to open a window on.
    static std::shared_ptr<SdlDisplay> open(const SdlBackendOptions& options, std::string* error,
                                            bool* noDisplay = nullptr);
    /// Keeps the window's place in the place file, when there is one.
    ~SdlDisplay();
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    /// The SDL renderer every draw goes through.
    SDL_Renderer* renderer() const { return renderer_; }
    /// The offscreen surface when headless, else null.
    SDL_Surface* surface() const { return surface_; }
    /// The window, or null when headless.
    SDL_Window* window() const { return window_; }
    /// True when there is no window.
    bool headless() const { return window_ == nullptr; }
    /// True when presenting waits for the display.
    bool vsync() const { return vsync_; }

    /// Design to window pixels, for the current output size: in a window the design keeps
    /// its shape, with black bars where the window's shape differs.
    const ViewTransform& view() const { return view_; }
    /// Window pixels per window point (mouse events come in points on high-DPI screens).
    Vec2 pixelsPerPoint() const { return pixelsPerPoint_; }
    /// Re-reads the output size after the window changed size.
    void refreshView();
    /// Counts the times the render targets lost their pixels (a reset device).
    std::uint64_t targetsLost() const { return targetsLost_; }
    void noteTargetsLost() { ++targetsLost_; }
    /// The window's part the picture fills between bars, or none when it fills the window.
    std::optional<SDL_Rect> pictureClip() const;
    /// Counts the times the window may have lost what it showed (uncovered, resized).
    std::uint64_t picturesLost() const { return picturesLost_; }
    void notePictureLost() { ++picturesLost_; }

    /// Full screen on the window's display, or back to the window it was. Full screen that
    /// the display server does not grant (no window manager) is given up at once.
    void toggleFullscreen();
    bool fullscreen() const;
    /// Notes where the window is while it is not in full screen (after a move or a resize).
    void noteWindowedPlace();
    /// True when the window was given its icon.
    bool hasIcon() const { return hasIcon_; }

  private:
    SdlDisplay() = default;
    bool openWindow(const SdlBackendOptions& options, std::string* error, bool* noDisplay);
    bool openOffscreen(std::string* error);
    void showIcon(const std::string& path);
    bool fullscreenGranted(SDL_Point windowed);
    void backToWindow();

    Uint32 subsystems_ = 0;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool vsync_ = false;
    ViewTransform view_;
    Vec2 pixelsPerPoint_{1, 1};
    std::uint64_t targetsLost_ = 0;
    std::uint64_t picturesLost_ = 0;
    std::string placeFile_;
    WindowPlace windowed_;
    ServerWindowQuery askServer_;
    bool hasIcon_ = false;
};

}  // namespace lark
