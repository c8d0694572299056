#pragma once

/// The audio player the game talks to: music, effects and their two volumes. Every call is
/// written to the event log; a missing file is reported and never fatal. Music whose file is
/// still on its way (FileUtils::filesStillArriving) waits for it instead.

#include <string>

#include "engine/services/AudioDevice.h"

namespace lark {

class Audio {
  public:
    static Audio& getInstance();
    /// Where sound goes (not owned); null plays nothing but still logs.
    void setDevice(AudioDevice* device);

    void playBackgroundMusic(const std::string& file, bool loop);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic();
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }
    /// Plays an effect once (pitch, pan and gain are accepted for the call's shape only).
    void playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                    float pan = 0.0f, float gain = 1.0f);

    /// Back to the start: no device, nothing playing, full volumes (a new run; tests).
    void reset() { *this = Audio(); }

    /// Files have arrived: the music asked for while its file was on its way starts if it is
    /// here and would be heard (not paused, volume above 0); once no more files are coming,
    /// a file still missing is reported.
    void filesArrived() { startWaitingMusic(); }

    const std::string& getCurrentMusic() const { return music_; }
    bool isMusicPlaying() const { return playing_ && !paused_; }
    bool isMusicPaused() const { return paused_; }
    /// The music asked for has not started yet: its file was on its way.
    bool isMusicWaiting() const { return waiting_; }

  private:
    Audio() = default;
    void musicEvent(const char* op);
    void startWaitingMusic();
    void startOnDevice(const std::string& path);

    AudioDevice* device_ = nullptr;
    std::string music_;
    bool loop_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool waiting_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

}  // namespace lark
