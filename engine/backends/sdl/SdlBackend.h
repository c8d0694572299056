#pragma once

/// The SDL2 backend: a real window, or an offscreen software surface with no display.

#include <memory>
#include <string>

#include "engine/backends/BackendParts.h"
#include "engine/backends/sdl/ServerWindow.h"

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
    /// The name the desktop matches the window with its menu entry by: the X11 window class
    /// and the Wayland application id. Empty leaves SDL's own (the program's file name).
    std::string windowClass;
    /// A PNG file shown as the window's icon; empty for none.
    std::string iconPath;
    /// Asks the display server what really became of the window, as full screen may be
    /// asked for and never granted; by default the X server, where there is one.
    ServerWindowQuery askServer = askX11Server;
    /// Keep a window's picture between frames in a texture, as with a GPU, even when SDL's
    /// software renderer draws it: tests with no GPU draw the way a GPU window does.
    bool pictureInTexture = false;
    /// Look up the system's fonts on a worker thread from the moment the display is open,
    /// for a first frame with text; otherwise at the first text that needs them.
    bool fontsAhead = false;
    /// Draw pictures turned off the window's axes as two triangles, not as one turned copy:
    /// tests compare the two pictures.
    bool turnsAsTriangles = false;
};

/// Opens the backend, or returns null and says why in `error`; `noDisplay` (when given)
/// tells whether it failed for want of a display to open a window on.
std::unique_ptr<Backend> makeSdlBackend(const SdlBackendOptions& options, std::string* error,
                                        bool* noDisplay = nullptr);

}  // namespace lark
