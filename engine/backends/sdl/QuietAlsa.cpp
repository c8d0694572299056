#include "engine/backends/sdl/QuietAlsa.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstring>

namespace {

// ALSA's error handler type, declared here so no ALSA headers are needed: SDL loads
// libasound itself, at run time.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

extern "C" void dropAlsaError(const char* /*file*/, int /*line*/, const char* /*function*/,
                              int /*err*/, const char* /*format*/, ...) {}

}  // namespace

namespace lark {

void quietAlsaErrors() {
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver == nullptr || std::strcmp(driver, "alsa") != 0)
        return;
    // Already loaded by SDL; the handle is kept, as the handler must outlive every ALSA call.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (alsa == nullptr)
        return;
    const auto set =
        reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set != nullptr)
        set(dropAlsaError);
}

}  // namespace lark
