/*
 * Runs espeak-ng once per phrase and joins the phrases of one voice file into a single buffer.
 * speakFile walks the line table in its order and hands each matching entry to speakPhrase, which
 * trims and levels the phrase before it is mixed in behind the earlier ones. All phrases go
 * through the same scratch path one after the other, so two calls running at once need different
 * paths.
 */
#include "tools/soundgen/Speech.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "tools/soundgen/Effects.h"
#include "tools/soundgen/Process.h"
#include "tools/soundgen/VoiceLines.h"
#include "tools/soundgen/WavFile.h"

namespace lark::sound {
namespace {

// The characters should sound equally loud: level by power, with a ceiling for the peaks.
constexpr float kVoiceRms = 0.11f;
constexpr float kVoicePeak = 0.85f;
constexpr double kPhraseGap = 0.08;  // seconds between two phrases of one file

bool speakPhrase(const VoiceLine& line, const std::string& scratch, Pcm& out, std::string& error) {
    const SpeakerVoice& voice = voiceOf(line.speaker);
    const std::vector<std::string> argv = {
        "espeak-ng",
        "-v",
        std::string(line.language) + "+" + std::string(voice.variant),
        "-p",
        std::to_string(voice.pitch),
        "-s",
        std::to_string(voice.speed),
        "-w",
        scratch,
        std::string(line.spoken),
    };
    const int status = runProgram(argv);
    std::string bytes;
    const bool read = status == 0 && readFile(scratch, bytes);
    std::error_code ec;
    // Removed before the checks below, so a failed run leaves no file behind. The error code is
    // ignored because the file may not exist.
    std::filesystem::remove(scratch, ec);
    if (!read || !decodeWav(bytes, out) || out.channels != 1 || out.rate != kEffectRate) {
        error = "espeak-ng failed on " + std::string(line.name) + " (status " +
                std::to_string(status) + ")";
        return false;
    }
    trimSilence(out, 0.004f, 0.02);
    if (out.data.empty()) {
        error = "espeak-ng said nothing for " + std::string(line.name);
        return false;
    }
    // Scaling the peak by kVoiceRms / rms gives the wanted power. A peak of 0.5 with an rms of
    // 0.05 would ask for 1.1, so the ceiling of 0.85 wins.
    normalise(out, std::min(kVoicePeak, peak(out) * kVoiceRms / rms(out)));
    fadeEnds(out, 0.004);
    return true;
}

}  // namespace

bool isVoiceFile(std::string_view name) {
    for (const VoiceLine& line : voiceLines()) {
        if (line.name == name) {
            return true;
        }
    }
    return false;
}

bool speakFile(std::string_view name, const std::string& scratch, Pcm& out, std::string& error) {
    out = Pcm{};
    out.rate = kEffectRate;
    for (const VoiceLine& line : voiceLines()) {
        if (line.name != name) {
            continue;
        }
        Pcm phrase;
        if (!speakPhrase(line, scratch, phrase, error)) {
            return false;
        }
        // A first phrase of 1.2 s puts the second at 1.28 s; the first itself starts at zero,
        // without a gap.
        const double at = out.data.empty() ? 0.0 : out.seconds() + kPhraseGap;
        mixInto(out, phrase, at, 1.0f);
    }
    if (out.data.empty()) {
        error = "no line for " + std::string(name);
        return false;
    }
    return true;
}

}  // namespace lark::sound
