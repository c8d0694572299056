/*
 * Fills a table of SDL_mixer functions for the audio device to call through. On a web page the
 * table is built from the linked functions; elsewhere the shared library is opened at run time, so
 * the program can start without it and a null result means no mixer. The table is handed out only
 * when every function was found, so callers need not test single pointers.
 */
#include "engine/backends/sdl/MixerLibrary.h"

#include <SDL.h>

namespace lark {

namespace {

// The web branch does not use the name, hence maybe_unused.
[[maybe_unused]] constexpr const char* kLibraryName = "libSDL2_mixer-2.0.so.0";

// The function type is deduced from `out`, so each looked-up address takes the type of the field
// it fills.
template <typename Function>
bool find(void* library, const char* name, Function* out) {
    *out = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
    return *out != nullptr;
}

}  // namespace

#ifdef __EMSCRIPTEN__
// A web page links the library in: there is nothing to load.
std::unique_ptr<MixerLibrary> loadMixerLibrary() {
    // Filled by position: the order here must match the order of the fields in MixerLibrary.
    return std::make_unique<MixerLibrary>(MixerLibrary{
        Mix_Init, Mix_Quit, Mix_OpenAudio, Mix_CloseAudio, Mix_AllocateChannels, Mix_LoadMUS,
        Mix_FreeMusic, Mix_PlayMusic, Mix_PauseMusic, Mix_ResumeMusic, Mix_HaltMusic,
        Mix_VolumeMusic, Mix_LoadWAV, Mix_FreeChunk, Mix_PlayChannel, Mix_HaltChannel, Mix_Volume});
}
#else
std::unique_ptr<MixerLibrary> loadMixerLibrary() {
    void* library = SDL_LoadObject(kLibraryName);
    if (!library)
        return nullptr;
    auto mixer = std::make_unique<MixerLibrary>();
    MixerLibrary& m = *mixer;
    // The chain stops at the first missing name, leaving later fields unfilled. A field added to
    // MixerLibrary needs its lookup here as well as its place in the web list.
    const bool complete =
        find(library, "Mix_Init", &m.init) && find(library, "Mix_Quit", &m.quit) &&
        find(library, "Mix_OpenAudio", &m.openAudio) &&
        find(library, "Mix_CloseAudio", &m.closeAudio) &&
        find(library, "Mix_AllocateChannels", &m.allocateChannels) &&
        find(library, "Mix_LoadMUS", &m.loadMusic) &&
        find(library, "Mix_FreeMusic", &m.freeMusic) &&
        find(library, "Mix_PlayMusic", &m.playMusic) &&
        find(library, "Mix_PauseMusic", &m.pauseMusic) &&
        find(library, "Mix_ResumeMusic", &m.resumeMusic) &&
        find(library, "Mix_HaltMusic", &m.haltMusic) &&
        find(library, "Mix_VolumeMusic", &m.volumeMusic) &&
        find(library, "Mix_LoadWAV", &m.loadWav) && find(library, "Mix_FreeChunk", &m.freeChunk) &&
        find(library, "Mix_PlayChannel", &m.playChannel) &&
        find(library, "Mix_HaltChannel", &m.haltChannel) && find(library, "Mix_Volume", &m.volume);
    if (!complete)
        return nullptr;
    // The library is not unloaded after success, so the pointers stay valid after this function
    // returns.
    return mixer;
}
#endif

}  // namespace lark
