#pragma once

/// The synthesised sound effects: taps, the turn, the zone button, the result fanfare and
/// the chime under the start lines.

#include <string_view>

#include "tools/soundgen/Pcm.h"

namespace lark::sound {

/// Rate of every effect and voice file.
inline constexpr int kEffectRate = 22050;

/// Renders the effect of an asset name into `out`; false when the name is no effect.
bool renderEffect(std::string_view name, Pcm& out);

/// The rising chime that opens the start lines.
Pcm startChime();

}  // namespace lark::sound
