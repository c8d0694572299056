/*
 * Drains SDL's event queue on each call, bringing the shared display up to date on resizes, moves
 * and lost render targets before the mapper turns the same event into input.
 */
#include "engine/backends/sdl/SdlWindow.h"

namespace lark {

void SdlWindow::pollEvents(std::vector<InputEvent>& out) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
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
        if (mapper_.map(event, display_->view(), display_->pixelsPerPoint(), out) ==
            WindowRequest::ToggleFullscreen)
            display_->toggleFullscreen();
        // `out` may already hold the caller's events or those of earlier turns, so only what this
        // event added is searched.
        for (std::size_t i = before; i < out.size(); ++i) {
            if (out[i].kind == InputEvent::Kind::Exposed)
                display_->notePictureLost();
        }
    }
}

}  // namespace lark
