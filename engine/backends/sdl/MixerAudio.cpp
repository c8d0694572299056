#include "engine/backends/sdl/MixerAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/backends/sdl/QuietAlsa.h"

namespace lark {

namespace {

constexpr int kEffectChannels = 16;
constexpr int kChunkSize = 1024;

}  // namespace

int mixerVolume(float volume) {
    if (!(volume > 0))
        return 0;  // also NaN
    return static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME));
}

std::unique_ptr<MixerAudio> MixerAudio::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return nullptr;
    quietAlsaErrors();
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, kChunkSize) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kEffectChannels);
    std::unique_ptr<MixerAudio> audio(new MixerAudio());
    audio->setEffectsVolume(1.0f);
    return audio;
}

MixerAudio::~MixerAudio() {
    Mix_HaltChannel(-1);
    stopMusic();
    for (auto& [path, chunk] : chunks_) {
        if (chunk)
            Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudio::playMusic(const std::string& path, bool loop) {
    Mix_Music* next = Mix_LoadMUS(path.c_str());
    if (!next)
        return false;
    stopMusic();
    music_ = next;
    // -1 repeats forever; 0 plays once.
    return Mix_PlayMusic(music_, loop ? -1 : 0) == 0;
}

void MixerAudio::pauseMusic() {
    Mix_PauseMusic();
}

void MixerAudio::resumeMusic() {
    Mix_ResumeMusic();
}

void MixerAudio::stopMusic() {
    if (!music_)
        return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
}

void MixerAudio::setMusicVolume(float volume) {
    Mix_VolumeMusic(mixerVolume(volume));
}

void MixerAudio::setEffectsVolume(float volume) {
    effectsVolume_ = mixerVolume(volume);
    // A channel keeps its volume, so effects started later play at it too.
    Mix_Volume(-1, effectsVolume_);
}

Mix_Chunk* MixerAudio::chunk(const std::string& path) {
    const auto found = chunks_.find(path);
    if (found != chunks_.end())
        return found->second;
    Mix_Chunk* loaded = Mix_LoadWAV(path.c_str());
    // Unreadable files are not cached: the file may appear later.
    if (loaded)
        chunks_.emplace(path, loaded);
    return loaded;
}

bool MixerAudio::playEffect(const std::string& path) {
    Mix_Chunk* effect = chunk(path);
    if (!effect)
        return false;
    // Every channel busy is not an error: the effect is simply dropped.
    Mix_PlayChannel(-1, effect, 0);
    return true;
}

}  // namespace lark
