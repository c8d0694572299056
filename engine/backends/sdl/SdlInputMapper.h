#pragma once

/// Turns SDL events into the engine's input events, in design space.

#include <SDL.h>

#include <vector>

#include "engine/backends/Backend.h"
#include "engine/math/ViewTransform.h"

namespace lark {

/// The left mouse button is touch 0; fingers get ids from 1, reused once lifted. A press
/// that did not start here (or was cut by a focus loss) never yields a move or an up.
class SdlInputMapper {
  public:
    /// Appends the engine events one SDL event stands for. `view` maps window pixels,
    /// `pixelsPerPoint` converts mouse positions (in window points) to pixels.
    void map(const SDL_Event& event, const ViewTransform& view, Vec2 pixelsPerPoint,
             std::vector<InputEvent>& out);

    /// Touch id of the mouse.
    static constexpr int kMouseTouchId = 0;

  private:
    void mapMouse(const SDL_Event& event, const ViewTransform& view, Vec2 pixelsPerPoint,
                  std::vector<InputEvent>& out);
    void mapFinger(const SDL_TouchFingerEvent& finger, Uint32 type, const ViewTransform& view,
                   std::vector<InputEvent>& out);
    int fingerSlot(SDL_FingerID finger) const;
    void forgetTouches();

    bool mouseHeld_ = false;
    // Slot i holds the finger with touch id i + 1 while fingerDown_[i].
    std::vector<SDL_FingerID> fingers_;
    std::vector<bool> fingerDown_;
};

/// The engine key an SDL scancode stands for.
KeyCode keyCodeFor(SDL_Scancode scancode);

}  // namespace lark
