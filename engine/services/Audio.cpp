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
    device_->setMusicVolume(musicVolume_);
    device_->setEffectsVolume(effectsVolume_);
}

void Audio::musicEvent(const char* op) {
    EventLog::getInstance().write("music",
                                  {{"op", std::string(op)}, {"file", music_}, {"loop", loop_}});
}

void Audio::playBackgroundMusic(const std::string& file, bool loop) {
    music_ = file;
    loop_ = loop;
    playing_ = true;
    paused_ = false;
    musicEvent("play");
    const std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) {
        reportMissingAsset(file);
        if (device_ != nullptr)
            device_->stopMusic();
        return;
    }
    if (device_ != nullptr && !device_->playMusic(path, loop))
        log("audio", "cannot play " + file);
}

void Audio::pauseBackgroundMusic() {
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
}

void Audio::stopBackgroundMusic() {
    playing_ = false;
    paused_ = false;
    musicEvent("stop");
    if (device_ != nullptr)
        device_->stopMusic();
}

void Audio::setBackgroundMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    EventLog::getInstance().write("volume", {{"channel", std::string("music")},
                                             {"value", static_cast<double>(musicVolume_)}});
    if (device_ != nullptr)
        device_->setMusicVolume(musicVolume_);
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
    if (path.empty()) {
        reportMissingAsset(file);
        return;
    }
    if (device_ != nullptr && !device_->playEffect(path))
        log("audio", "cannot play " + file);
}

}  // namespace lark
