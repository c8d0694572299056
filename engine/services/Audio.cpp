/*
 * Keeps what music the game has asked for and passes it to an optional device, logging each
 * request whether or not a device is set. A request goes from file lookup either to the device or,
 * while files are still arriving, into a waiting state. Arrived files, a resume and a music volume
 * change each retry waiting music. The flags record the game's wishes, not the device's success.
 */
#include "engine/services/Audio.h"

#include <algorithm>

#include "engine/services/EventLog.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

namespace lark {

Audio& Audio::getInstance() {
    static Audio audio;
    return audio;
}

void Audio::setDevice(AudioDevice* device) {
    device_ = device;
    if (device_ == nullptr)
        return;
    // Volumes set while there was no device are kept here, so a new device has to be given them.
    device_->setMusicVolume(musicVolume_);
    device_->setEffectsVolume(effectsVolume_);
}

// Logs `music_` and `loop_` as they stand, so a caller must set both first.
void Audio::musicEvent(const char* op) {
    EventLog::getInstance().write("music",
                                  {{"op", std::string(op)}, {"file", music_}, {"loop", loop_}});
}

void Audio::playBackgroundMusic(const std::string& file, bool loop) {
    music_ = file;
    loop_ = loop;
    playing_ = true;
    paused_ = false;
    waiting_ = false;
    musicEvent("play");
    const FileUtils& files = FileUtils::getInstance();
    const std::string path = files.fullPathForFilename(file);
    if (path.empty()) {
        // Still on its way (a page fetching it behind the game), it starts when it arrives.
        waiting_ = files.filesStillArriving();
        if (!waiting_)
            reportMissingAsset(file);
        // Without this the previous track would play on although `music_` already names the new
        // one.
        if (device_ != nullptr)
            device_->stopMusic();
        return;
    }
    startOnDevice(path);
}

void Audio::startOnDevice(const std::string& path) {
    if (device_ != nullptr && !device_->playMusic(path, loop_))
        log("audio", "cannot play " + music_);
}

void Audio::startWaitingMusic() {
    if (!waiting_)
        return;
    const FileUtils& files = FileUtils::getInstance();
    const std::string path = files.fullPathForFilename(music_);
    if (path.empty()) {
        if (!files.filesStillArriving()) {
            // Cleared so that later calls return at the top and the missing file is reported once.
            waiting_ = false;
            reportMissingAsset(music_);
        }
        return;
    }
    // Started now, paused or turned down, it would play unheard: it starts when it would be.
    if (paused_ || !(musicVolume_ > 0))
        return;
    // Cleared before starting, or the next volume change would start the track again from here.
    waiting_ = false;
    musicEvent("arrived");
    startOnDevice(path);
}

void Audio::pauseBackgroundMusic() {
    // Pausing with nothing playing leaves the flag alone, but is still logged and passed to the
    // device.
    if (playing_)
        paused_ = true;
    musicEvent("pause");
    if (device_ != nullptr)
        device_->pauseMusic();
}

void Audio::resumeBackgroundMusic() {
    paused_ = false;
    musicEvent("resume");
    if (device_ != nullptr)
        device_->resumeMusic();
    // Must follow the clearing of `paused_`, since paused music is kept waiting.
    startWaitingMusic();
}

void Audio::stopBackgroundMusic() {
    playing_ = false;
    paused_ = false;
    // A file arriving after the stop must not start the music.
    waiting_ = false;
    musicEvent("stop");
    if (device_ != nullptr)
        device_->stopMusic();
}

void Audio::setBackgroundMusicVolume(float volume) {
    // Out-of-range values are pulled to the nearest end: 1.5 is stored, logged and sent as 1.
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    EventLog::getInstance().write("volume", {{"channel", std::string("music")},
                                             {"value", static_cast<double>(musicVolume_)}});
    if (device_ != nullptr)
        device_->setMusicVolume(musicVolume_);
    // Music held back at volume 0 starts here once the volume rises, after the device has the new
    // level.
    startWaitingMusic();
}

void Audio::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    EventLog::getInstance().write("volume", {{"channel", std::string("effects")},
                                             {"value", static_cast<double>(effectsVolume_)}});
    if (device_ != nullptr)
        device_->setEffectsVolume(effectsVolume_);
}

void Audio::playEffect(const std::string& file, bool /*loop*/, float /*pitch*/, float /*pan*/,
                       float /*gain*/) {
    EventLog::getInstance().write("effect", {{"file", file}});
    const std::string path = FileUtils::getInstance().fullPathForFilename(file);
    // Effects do not wait as music does: a file not found now is reported and this play is
    // dropped.
    if (path.empty()) {
        reportMissingAsset(file);
        return;
    }
    if (device_ != nullptr && !device_->playEffect(path))
        log("audio", "cannot play " + file);
}

}  // namespace lark
