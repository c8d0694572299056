#pragma once

/// Music and effects played by SDL_mixer.

#include <SDL_mixer.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/backends/sdl/MixerLibrary.h"
#include "engine/services/AudioDevice.h"

namespace lark {

class MixerAudio final : public AudioDevice {
  public:
    /// Opens the mixer; null when there is no audio device.
    static std::unique_ptr<MixerAudio> open();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    bool playMusic(const std::string& path, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;
    void setEffectsVolume(float volume) override;
    bool playEffect(const std::string& path) override;

    /// The mixer volume (0..MIX_MAX_VOLUME) every effect channel plays at.
    int effectsMixerVolume() const { return effectsVolume_; }

  private:
    explicit MixerAudio(std::unique_ptr<MixerLibrary> mixer) : mix_(std::move(mixer)) {}
    Mix_Chunk* chunk(const std::string& path);

    std::unique_ptr<MixerLibrary> mix_;
    Mix_Music* music_ = nullptr;
    int effectsVolume_ = MIX_MAX_VOLUME;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
};

/// 0.0..1.0 to 0..MIX_MAX_VOLUME, clamped.
int mixerVolume(float volume);

}  // namespace lark
