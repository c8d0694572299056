#pragma once

/// Where the audio service sends sound; each backend brings one.

#include <string>

namespace lark {

/// Plays music and effects. Paths are full paths; failures are reported by return value.
class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual bool playEffect(const std::string& path) = 0;
};

}  // namespace lark
