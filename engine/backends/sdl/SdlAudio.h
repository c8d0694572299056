#pragma once

/// Sound through SDL_mixer, or a silent stand-in when there is no audio device.

#include <memory>

#include "engine/services/AudioDevice.h"

namespace lark {

/// Opens the mixer on the default audio device. With `silent`, or when no device can be
/// opened, returns a device that plays nothing but still answers like a real one: true
/// for files that exist, false for missing ones.
std::unique_ptr<AudioDevice> openSdlAudio(bool silent);

/// True when `device` plays through SDL_mixer rather than silently.
bool isMixerAudio(const AudioDevice& device);

}  // namespace lark
