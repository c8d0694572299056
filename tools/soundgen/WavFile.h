#pragma once

/// 16-bit PCM WAV files: the form of every effect and voice the game plays.

#include <string>
#include <string_view>

#include "tools/soundgen/Pcm.h"

namespace lark::sound {

/// The bytes of a 16-bit PCM WAV file; samples beyond -1..1 are clamped.
std::string encodeWav(const Pcm& pcm);

/// Reads a 16-bit PCM WAV file into `out`; false when the bytes are not one.
bool decodeWav(std::string_view bytes, Pcm& out);

}  // namespace lark::sound
