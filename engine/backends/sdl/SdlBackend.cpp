#include "engine/backends/sdl/SdlBackend.h"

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
    auto backend = std::make_unique<Backend>();
    backend->renderer =
        std::make_unique<SdlRenderer>(display, options.pictureInTexture, options.turnsAsTriangles);
    backend->window = std::make_unique<SdlWindow>(display);
    backend->audio = openSdlAudio(options.headless || options.silent);
    return backend;
}

}  // namespace lark
