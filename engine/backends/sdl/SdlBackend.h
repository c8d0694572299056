#pragma once

/// The SDL2 backend: a real window, or an offscreen software surface with no display.

#include <memory>
#include <string>

#include "engine/backends/BackendParts.h"

namespace lark {

struct SdlBackendOptions {
    /// Render offscreen with the software renderer; no display, no audio device needed.
    bool headless = false;
    /// Window size in pixels; 0 picks a size that fits the desktop.
    int windowWidth = 0;
    int windowHeight = 0;
    std::string title = "My Game";
    /// Play no sound even when an audio device exists (headless is always silent).
    bool silent = false;
    /// The file the window's size, place and full-screen state are kept in between runs;
    /// empty to start centred each time. A size given above wins over the kept one.
    std::string placeFile;
};

/// Opens the backend, or returns null and says why in `error`; `noDisplay` (when given)
/// tells whether it failed for want of a display to open a window on.
std::unique_ptr<Backend> makeSdlBackend(const SdlBackendOptions& options, std::string* error,
                                        bool* noDisplay = nullptr);

}  // namespace lark
