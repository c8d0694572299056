/*
 * Plays one piece of music at a time and many overlapping effects through function pointers to
 * SDL_mixer. open() brings up SDL audio, the library and the device in that order and undoes what
 * it did when a step fails; the destructor takes them down in reverse. Effects are loaded on first
 * use and kept until destruction, while music is loaded for each play and freed when stopped or
 * replaced.
 */
#include "engine/backends/sdl/MixerAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/backends/sdl/QuietAlsa.h"

namespace lark {

namespace {

constexpr int kEffectChannels = 16;
// Sample frames per buffer: at 44100 Hz, 1024 is about 23 ms. A smaller buffer lowers the delay
// but risks gaps in the sound.
constexpr int kChunkSize = 1024;

}  // namespace

int mixerVolume(float volume) {
    // Written as a negated comparison because NaN fails every comparison. Otherwise 0.5 gives 64
    // of 128, and anything above 1 gives 128.
    if (!(volume > 0))
        return 0;  // also NaN
    return static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME));
}

std::unique_ptr<MixerAudio> MixerAudio::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return nullptr;
    std::unique_ptr<MixerLibrary> mix = loadMixerLibrary();
    if (!mix) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Comes before the device is opened, since opening is when ALSA would be used.
    quietAlsaErrors();
    mix->init(MIX_INIT_MP3);
    if (mix->openAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, kChunkSize) != 0) {
        mix->quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    mix->allocateChannels(kEffectChannels);
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<MixerAudio> audio(new MixerAudio(std::move(mix)));
    audio->setEffectsVolume(1.0f);
    return audio;
}

MixerAudio::~MixerAudio() {
    // Playback stops first, then chunks and music are freed, and only then is the device closed:
    // the mixer must not play freed data.
    mix_->haltChannel(-1);
    stopMusic();
    for (auto& [path, chunk] : chunks_) {
        if (chunk)
            mix_->freeChunk(chunk);
    }
    mix_->closeAudio();
    mix_->quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudio::playMusic(const std::string& path, bool loop) {
    // Loaded before the old music is stopped, so an unreadable file leaves the current music
    // playing.
    Mix_Music* next = mix_->loadMusic(path.c_str());
    if (!next)
        return false;
    stopMusic();
    music_ = next;
    // -1 repeats forever; 0 plays once.
    return mix_->playMusic(music_, loop ? -1 : 0) == 0;
}

void MixerAudio::pauseMusic() {
    mix_->pauseMusic();
}

void MixerAudio::resumeMusic() {
    mix_->resumeMusic();
}

void MixerAudio::stopMusic() {
    if (!music_)
        return;
    mix_->haltMusic();
    mix_->freeMusic(music_);
    // Cleared so that a second stop, or the destructor after a stop, does not free it again.
    music_ = nullptr;
}

void MixerAudio::setMusicVolume(float volume) {
    mix_->volumeMusic(mixerVolume(volume));
}

void MixerAudio::setEffectsVolume(float volume) {
    effectsVolume_ = mixerVolume(volume);
    // A channel keeps its volume, so effects started later play at it too.
    mix_->volume(-1, effectsVolume_);
}

// The cache owns each chunk; callers must not free the pointer.
Mix_Chunk* MixerAudio::chunk(const std::string& path) {
    const auto found = chunks_.find(path);
    if (found != chunks_.end())
        return found->second;
    Mix_Chunk* loaded = mix_->loadWav(path.c_str());
    // Unreadable files are not cached: the file may appear later.
    if (loaded)
        chunks_.emplace(path, loaded);
    return loaded;
}

// True means the file could be loaded, not that the effect was heard.
bool MixerAudio::playEffect(const std::string& path) {
    Mix_Chunk* effect = chunk(path);
    if (!effect)
        return false;
    // Every channel busy is not an error: the effect is simply dropped.
    mix_->playChannel(-1, effect, 0);
    return true;
}

}  // namespace lark
