#pragma once

/// Speaks the voice files with espeak-ng in each character's voice.

#include <string>
#include <string_view>

#include "tools/soundgen/Pcm.h"

namespace lark::sound {

/// Whether any phrase of the line table belongs to the asset name.
bool isVoiceFile(std::string_view name);

/// Speaks every phrase of the asset name, in order, into `out` at the effect rate, trimmed
/// and levelled. `scratch` is a path for espeak-ng's output file. False with `error` set
/// when espeak-ng fails.
bool speakFile(std::string_view name, const std::string& scratch, Pcm& out, std::string& error);

}  // namespace lark::sound
