#pragma once

/// Keeps ALSA from printing a screen of its own errors when no sound card can be opened.

namespace lark {

/// When SDL plays through ALSA, drops ALSA's error lines: a missing sound device is
/// reported once, by us. Does nothing when ALSA is not in use.
void quietAlsaErrors();

}  // namespace lark
