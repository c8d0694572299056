/*
 * Tests the sound devices that openSdlAudio returns, one backed by SDL_mixer and one silent. The
 * tests write small WAV files into a scratch directory, play them through the AudioDevice
 * interface, then in the mixer's case ask SDL_mixer's own query functions what really happened.
 * The mixer tests run on SDL's dummy audio driver, which must be chosen before the device is
 * opened. The silent test names a driver that does not exist, then puts the dummy one back.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "SdlTestSupport.h"
#include "engine/backends/sdl/MixerAudio.h"
#include "engine/backends/sdl/SdlAudio.h"

namespace lark {
namespace {

using namespace testing_sdl;

void put16(std::ofstream& out, std::uint16_t v) {
    // WAV numbers are little-endian, so the low byte goes first whatever the host's own byte
    // order.
    const char bytes[] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    out.write(bytes, 2);
}

void put32(std::ofstream& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

// A short 16-bit mono square-wave WAV.
std::filesystem::path writeWav(const std::filesystem::path& dir, const std::string& name,
                               int samples = 4410) {
    auto path = dir / name;
    std::ofstream out(path, std::ios::binary);
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples) * 2;
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk, 8 for
    // the data header, then the samples. With 4410 samples that is 36 + 8820 = 8856.
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, 22050);
    put32(out, 22050 * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    // The sign flips after 50 samples: 0xE000 is -0x2000 as a signed 16-bit value. At 22050 Hz
    // that makes a tone of about 220 Hz.
    for (int i = 0; i < samples; ++i)
        put16(out, (i / 50) % 2 ? 0x2000 : 0xE000);
    return path;
}

TEST(MixerVolume, MapsTheUnitRangeOntoTheMixerRangeAndClamps) {
    // NAN needs a case of its own, since it compares false with both ends of the range and can
    // slip through a clamp.
    const struct {
        float volume;
        int expected;
    } cases[] = {{0, 0},  {1, MIX_MAX_VOLUME}, {0.5f, 64}, {0.25f, 32},
                 {-1, 0}, {2, MIX_MAX_VOLUME}, {NAN, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(mixerVolume(c.volume), c.expected) << c.volume;
}

class MixerDevice : public testing::Test {
  protected:
    void SetUp() override {
        useDummyDrivers();
        dir_ = scratchDir();
        audio_ = openSdlAudio(false);
        ASSERT_NE(audio_, nullptr);
        ASSERT_TRUE(isMixerAudio(*audio_)) << "the dummy audio driver should open";
    }
    std::filesystem::path dir_;
    std::unique_ptr<AudioDevice> audio_;
};

TEST_F(MixerDevice, MusicPlaysPausesResumesAndStops) {
    const auto music = writeWav(dir_, "music.wav", 22050 * 2);
    ASSERT_TRUE(audio_->playMusic(music.string(), true));
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    audio_->pauseMusic();
    EXPECT_EQ(Mix_PausedMusic(), 1);
    audio_->resumeMusic();
    EXPECT_EQ(Mix_PausedMusic(), 0);
    audio_->stopMusic();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    audio_->stopMusic();  // stopping twice is harmless
}

TEST_F(MixerDevice, MissingOrBrokenFilesAreReportedNotFatal) {
    audio_->playMusic(writeWav(dir_, "music.wav", 22050).string(), true);
    EXPECT_FALSE(audio_->playMusic((dir_ / "missing.mp3").string(), true));
    // The music already playing goes on.
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_FALSE(audio_->playEffect((dir_ / "missing.wav").string()));
    const auto broken = dir_ / "broken.wav";
    // The temporary stream is destroyed at the end of this statement, so the text is written out
    // before playEffect opens the file.
    std::ofstream(broken) << "not a sound";
    EXPECT_FALSE(audio_->playEffect(broken.string()));
    // A file that appears later is played then.
    const auto late = dir_ / "late.wav";
    // This first failure must not be remembered for the path, or the call after the file is
    // written would fail too.
    EXPECT_FALSE(audio_->playEffect(late.string()));
    writeWav(dir_, "late.wav");
    EXPECT_TRUE(audio_->playEffect(late.string()));
}

TEST_F(MixerDevice, EffectsVolumeReachesEveryChannelIncludingLaterEffects) {
    const auto effect = writeWav(dir_, "tap.wav");
    audio_->setEffectsVolume(0.5f);
    ASSERT_TRUE(audio_->playEffect(effect.string()));
    ASSERT_TRUE(audio_->playEffect(effect.string()));
    const int channels = Mix_AllocateChannels(-1);
    ASSERT_GT(channels, 1);
    for (int channel = 0; channel < channels; ++channel) {
        // A volume of -1 only asks for the current value; 0.5 of MIX_MAX_VOLUME, 128, is 64.
        EXPECT_EQ(Mix_Volume(channel, -1), 64) << channel;
    }
    audio_->setEffectsVolume(0);
    ASSERT_TRUE(audio_->playEffect(effect.string()));
    for (int channel = 0; channel < channels; ++channel)
        EXPECT_EQ(Mix_Volume(channel, -1), 0);
}

TEST_F(MixerDevice, MusicVolumeIsSetOnTheMixer) {
    audio_->setMusicVolume(0.25f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);
    ASSERT_TRUE(audio_->playMusic(writeWav(dir_, "m.wav").string(), false));
    // Asked again because starting music must not put the volume back.
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);
    audio_->setMusicVolume(1);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
}

TEST(SilentDevice, StandsInWhenThereIsNoAudioDeviceAndStillReportsMissingFiles) {
    const auto dir = scratchDir();
    const auto effect = writeWav(dir, "tap.wav");
    for (const bool forceSilent : {true, false}) {
        // No such driver: SDL cannot open any audio device.
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        auto audio = openSdlAudio(forceSilent);
        // Put back at once, so that a failed assertion below cannot leave the missing driver set
        // for later tests.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_NE(audio, nullptr);
        EXPECT_FALSE(isMixerAudio(*audio));
        EXPECT_TRUE(audio->playEffect(effect.string()));
        EXPECT_TRUE(audio->playMusic(effect.string(), true));
        EXPECT_FALSE(audio->playEffect((dir / "missing.wav").string()));
        EXPECT_FALSE(audio->playMusic((dir / "missing.mp3").string(), true));
        audio->setEffectsVolume(0.5f);
        audio->setMusicVolume(0.5f);
        audio->pauseMusic();
        audio->resumeMusic();
        audio->stopMusic();
    }
}

}  // namespace
}  // namespace lark
