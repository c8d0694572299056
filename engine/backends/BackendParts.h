#pragma once

/// A whole backend as the program chooses it at start-up: its renderer, its window and its
/// audio device, made together and owned together.

#include <memory>

#include "engine/backends/Backend.h"
#include "engine/services/AudioDevice.h"

namespace lark {

/// A backend: one renderer, one audio device, one window.
struct Backend {
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<AudioDevice> audio;
    std::unique_ptr<Window> window;
};

}  // namespace lark
