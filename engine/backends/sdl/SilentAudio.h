#pragma once

/// An audio device that plays nothing, for machines without sound.

#include <string>

#include "engine/services/AudioDevice.h"

namespace lark {

/// Answers like a real device (true when the file exists, false when it is missing), so
/// the game goes on and missing files are still reported.
class SilentAudio final : public AudioDevice {
  public:
    bool playMusic(const std::string& path, bool loop) override;
    void pauseMusic() override {}
    void resumeMusic() override {}
    void stopMusic() override {}
    void setMusicVolume(float) override {}
    void setEffectsVolume(float) override {}
    bool playEffect(const std::string& path) override;
};

}  // namespace lark
