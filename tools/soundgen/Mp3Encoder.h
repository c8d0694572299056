#pragma once

/// Encodes music with lame at fixed settings, so equal samples give equal bytes.

#include <string>

#include "tools/soundgen/Pcm.h"

namespace lark::sound {

/// Writes `pcm` as an mp3 file at `path`; false with `error` set on failure. The file keeps
/// lame's info frame, which tells decoders the exact length, so a loop plays without a gap.
bool encodeMp3(const Pcm& pcm, const std::string& path, std::string& error);

}  // namespace lark::sound
