/*
 * Chooses the audio device once, at opening, and gives back a non-null one: the mixer if it opens,
 * otherwise the silent one.
 */
#include "engine/backends/sdl/SdlAudio.h"

#include <SDL.h>

#include <string>

#include "engine/backends/sdl/MixerAudio.h"
#include "engine/backends/sdl/SilentAudio.h"
#include "engine/services/Log.h"

namespace lark {

std::unique_ptr<AudioDevice> openSdlAudio(bool silent) {
    if (!silent) {
        if (auto mixer = MixerAudio::open())
            return mixer;
        // The reason is read at once, before another SDL call can replace it.
        log("audio", std::string("no sound device (") + SDL_GetError() + "); playing silent");
    }
    return std::make_unique<SilentAudio>();
}

bool isMixerAudio(const AudioDevice& device) {
    return dynamic_cast<const MixerAudio*>(&device) != nullptr;
}

}  // namespace lark
