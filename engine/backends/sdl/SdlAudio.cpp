#include "engine/backends/sdl/SdlAudio.h"

#include "engine/backends/sdl/MixerAudio.h"
#include "engine/backends/sdl/SilentAudio.h"

namespace lark {

std::unique_ptr<AudioDevice> openSdlAudio(bool silent) {
    if (!silent) {
        if (auto mixer = MixerAudio::open())
            return mixer;
    }
    return std::make_unique<SilentAudio>();
}

bool isMixerAudio(const AudioDevice& device) {
    return dynamic_cast<const MixerAudio*>(&device) != nullptr;
}

}  // namespace lark
