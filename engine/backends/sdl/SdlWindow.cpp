#include "engine/backends/sdl/SdlWindow.h"

namespace lark {

namespace {

// F11, or Alt+Enter, switches full screen on and off; the game never sees those keys.
bool isFullscreenKey(const SDL_KeyboardEvent& key) {
    const SDL_Scancode code = key.keysym.scancode;
    const bool enter = code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER;
    return code == SDL_SCANCODE_F11 || (enter && (key.keysym.mod & KMOD_ALT) != 0);
}

}  // namespace

void SdlWindow::pollEvents(std::vector<InputEvent>& out) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) && isFullscreenKey(event.key)) {
            if (event.type == SDL_KEYDOWN && !event.key.repeat)
                display_->toggleFullscreen();
            continue;
        }
        if (event.type == SDL_WINDOWEVENT) {
            // Positions after a resize must already use the new size.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                display_->refreshView();
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_MOVED)
                display_->noteWindowedPlace();
        }
        if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET)
            display_->noteTargetsLost();
        const std::size_t before = out.size();
        mapper_.map(event, display_->view(), display_->pixelsPerPoint(), out);
        for (std::size_t i = before; i < out.size(); ++i) {
            if (out[i].kind == InputEvent::Kind::Exposed)
                display_->notePictureLost();
        }
    }
}

}  // namespace lark
