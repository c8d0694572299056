/*
 * Keeps the audio volumes in step with the music and sound switches in the player record, either
 * by applying what is stored or by flipping one switch.
 */
#include "game/widgets/SoundSwitches.h"

#include "engine/services/Audio.h"
#include "game/record/GameData.h"

void applyStoredSoundSwitches() {
    const GameData* data = GameData::getInstance();
    auto& audio = lark::Audio::getInstance();
    // Unread, the switches may be off: nothing sounds against the player's choice.
    const bool read = data->isRecordRead();
    audio.setBackgroundMusicVolume(read && data->getIsMusicOn() == 1 ? 1.0f : 0.0f);
    audio.setEffectsVolume(read && data->getIsSoundOn() == 1 ? 1.0f : 0.0f);
}

bool flipMusicSwitch() {
    GameData* data = GameData::getInstance();
    // Only 1 counts as on, so a flip from any other stored value turns the music on and stores 1.
    const bool wasOn = data->getIsMusicOn() == 1;
    lark::Audio::getInstance().setBackgroundMusicVolume(wasOn ? 0.0f : 1.0f);
    data->setIsMusicOn(wasOn ? 0 : 1);
    return !wasOn;
}

bool flipSoundSwitch() {
    GameData* data = GameData::getInstance();
    const bool wasOn = data->getIsSoundOn() == 1;
    lark::Audio::getInstance().setEffectsVolume(wasOn ? 0.0f : 1.0f);
    data->setIsSoundOn(wasOn ? 0 : 1);
    return !wasOn;
}
