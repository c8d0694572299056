/*
 * Maps an asset name to the recipe that makes the file and runs it. generate tries effects,
 * voices, songs, the font and the licence text in turn, and the first match writes its file under
 * the output directory. hasRecipe asks the same questions without writing, so a new kind of asset
 * must be added to both. Failures come back as false with a message in `error`.
 */
#include "tools/soundgen/SoundGen.h"

#include <filesystem>

#include "game/content/AssetList.h"
#include "tools/soundgen/Effects.h"
#include "tools/soundgen/Mp3Encoder.h"
#include "tools/soundgen/Music.h"
#include "tools/soundgen/Process.h"
#include "tools/soundgen/Speech.h"
#include "tools/soundgen/WavFile.h"

namespace lark::sound {
namespace {

constexpr const char* kFontSource = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kFontCopyright = "/usr/share/doc/fonts-dejavu-core/copyright";
// The voice comes in while the chime, at least 0.5 s long, is still sounding.
constexpr double kVoiceAfterChime = 0.22;  // seconds

bool isFont(const std::string& name) {
    return name == "fonts/MyriadPro-Bold.otf";
}

// Matches at the beginning of the name only: "sound/BtnStartZone.wav" is no start line.
bool isStartLine(const std::string& name) {
    return name.rfind("sound/Start", 0) == 0;
}

bool writeWav(const std::string& path, const Pcm& pcm, std::string& error) {
    if (!writeFile(path, encodeWav(pcm))) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool makeVoice(const std::string& outDir, const std::string& name, std::string& error) {
    const std::string path = outDir + "/" + name;
    std::error_code ec;
    // The folder has to exist first, as the scratch file passed to speakFile lies in it too.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    Pcm voice;
    if (!speakFile(name, path + ".tmp.wav", voice, error)) {
        return false;
    }
    if (isStartLine(name)) {
        Pcm mixed = startChime();
        mixInto(mixed, voice, kVoiceAfterChime, 1.0f);
        // Set after mixing, since chime and voice overlap and their sum may pass full scale.
        normalise(mixed, 0.8f);
        voice = mixed;
    }
    return writeWav(path, voice, error);
}

// Encoding runs only if rendering worked, so a malformed song never reaches lame.
bool makeSong(const std::string& outDir, const Song& song, std::string& error) {
    Pcm pcm;
    return renderSong(song, pcm, error) &&
           encodeMp3(pcm, outDir + "/" + std::string(song.name), error);
}

// Reads the whole file before writing, so a missing source leaves the target alone. The read error
// names the font's package, which ties this helper to kFontSource.
bool copyFile(const std::string& from, const std::string& to, std::string& error) {
    std::string bytes;
    if (!readFile(from, bytes)) {
        error = "cannot read " + from + " (Debian package fonts-dejavu-core)";
        return false;
    }
    if (!writeFile(to, bytes)) {
        error = "cannot write " + to;
        return false;
    }
    return true;
}

// Reads the font's licence first, so nothing is written when it is missing, then appends it
// unchanged to our own text.
bool makeLicences(const std::string& outDir, std::string& error) {
    std::string dejavu;
    if (!readFile(kFontCopyright, dejavu)) {
        error = std::string("cannot read ") + kFontCopyright;
        return false;
    }
    std::string text =
        "Licences of the files under assets/\n"
        "====================================\n\n"
        "Pictures (images/), the program's icons (icons/), sound effects, voices (sound/),\n"
        "music (music/) and the stage files are our own work, made by the generators under\n"
        "tools/ (assetgen, soundgen, stagegen). The voices are spoken by espeak-ng and the\n"
        "music is encoded by lame; neither tool's licence extends to its output. The text in\n"
        "the pictures is drawn with DejaVu Sans Bold (below) and WenQuanYi Micro Hei (Debian\n"
        "package fonts-wqy-microhei, Apache-2.0 or GPL-3+ with the font exception); no font\n"
        "file other than the one below is shipped.\n\n"
        "fonts/MyriadPro-Bold.otf\n"
        "------------------------\n"
        "This file is DejaVu Sans Bold (DejaVuSans-Bold.ttf, Debian package fonts-dejavu-core),\n"
        "copied under the file name the game loads. It is not Myriad Pro. Its licence, as\n"
        "Debian ships it:\n\n";
    text += dejavu;
    if (!writeFile(outDir + "/" + kLicenceFile, text)) {
        error = "cannot write the licences";
        return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> generatedNames() {
    std::vector<std::string> names = allSoundNames();
    // The two functions share a signature, so one loop can call both; the licence file goes last.
    for (auto* part : {&allMusicNames, &allFontNames}) {
        for (auto& name : (*part)()) {
            names.push_back(std::move(name));
        }
    }
    names.emplace_back(kLicenceFile);
    return names;
}

// An effect is recognised by rendering it and dropping the result, so a match costs a full
// synthesis; songs are just looked up, not rendered.
bool hasRecipe(const std::string& name) {
    Pcm unused;
    return renderEffect(name, unused) || isVoiceFile(name) || findSong(name) != nullptr ||
           isFont(name) || name == kLicenceFile;
}

bool generate(const std::string& outDir, const std::string& name, std::string& error) {
    Pcm effect;
    // For a name that is no effect, this returns false without rendering and leaves `effect`
    // empty.
    if (renderEffect(name, effect)) {
        return writeWav(outDir + "/" + name, effect, error);
    }
    if (isVoiceFile(name)) {
        return makeVoice(outDir, name, error);
    }
    if (const Song* song = findSong(name)) {
        return makeSong(outDir, *song, error);
    }
    if (isFont(name)) {
        return copyFile(kFontSource, outDir + "/" + name, error);
    }
    if (name == kLicenceFile) {
        return makeLicences(outDir, error);
    }
    error = "no recipe for " + name;
    return false;
}

}  // namespace lark::sound
