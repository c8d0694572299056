/*
 * Puts the backend together around one display, which the renderer and the window are both given,
 * so they draw to and act on the same window or surface. Without a display the call ends before
 * anything else is made.
 */
#include "engine/backends/sdl/SdlBackend.h"

#include <utility>

#include "engine/backends/sdl/FontLookup.h"
#include "engine/backends/sdl/SdlAudio.h"
#include "engine/backends/sdl/SdlDisplay.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/backends/sdl/SdlWindow.h"

namespace lark {

std::unique_ptr<Backend> makeSdlBackend(const SdlBackendOptions& options, std::string* error,
                                        bool* noDisplay) {
    std::shared_ptr<SdlDisplay> display = SdlDisplay::open(options, error, noDisplay);
    if (!display)
        return nullptr;
    // Not before the display is open: it sets the environment, which fontconfig reads as it
    // starts.
    std::shared_ptr<FontLookup> fonts = options.fontsAhead ? FontLookup::startAhead() : nullptr;
    auto backend = std::make_unique<Backend>();
    auto renderer =
        std::make_unique<SdlRenderer>(display, options.pictureInTexture, options.turnsAsTriangles);
    // Set before any text is drawn: at first need the fonts make a lookup of their own if they
    // were given none.
    if (fonts)
        renderer->fonts().lookUpWith(std::move(fonts));
    backend->renderer = std::move(renderer);
    backend->window = std::make_unique<SdlWindow>(display);
    backend->audio = openSdlAudio(options.headless || options.silent);
    return backend;
}

}  // namespace lark
