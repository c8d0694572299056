#pragma once

/// Turns SDL events into the engine's input events, in design space.

#include <SDL.h>

#include <vector>

#include "engine/backends/Backend.h"
#include "engine/math/ViewTransform.h"

namespace lark {

/// What an event asks of the window itself rather than of the game.
enum class WindowRequest { None, ToggleFullscreen };

/// The left mouse button is touch 0 and the right one a press of its own (a down and an up);
/// fingers get ids from 1, reused once lifted. A press that did not start here (or was cut by
/// a focus loss) never yields a move or an up. F11 and Alt+Enter belong to the window: the
/// game sees neither them nor their release.
class SdlInputMapper {
  public:
    /// Appends the engine events one SDL event stands for, and says what it asks of the
    /// window. `view` maps window pixels, `pixelsPerPoint` converts mouse positions (in
    /// window points) to pixels.
    WindowRequest map(const SDL_Event& event, const ViewTransform& view, Vec2 pixelsPerPoint,
                      std::vector<InputEvent>& out);

    /// Touch id of the left button.
    static constexpr int kMouseTouchId = kLeftButtonTouchId;

  private:
    void mapMouse(const SDL_Event& event, const ViewTransform& view, Vec2 pixelsPerPoint,
                  std::vector<InputEvent>& out);
    static void mapWheel(const SDL_MouseWheelEvent& wheel, const ViewTransform& view,
                         Vec2 pixelsPerPoint, std::vector<InputEvent>& out);
    WindowRequest mapKey(const SDL_KeyboardEvent& key, std::vector<InputEvent>& out);
    void mapFinger(const SDL_TouchFingerEvent& finger, Uint32 type, const ViewTransform& view,
                   std::vector<InputEvent>& out);
    int fingerSlot(SDL_FingerID finger) const;
    void forgetTouches();

    bool mouseHeld_ = false;
    bool rightHeld_ = false;
    // Keys whose press went to the window: their release goes there too.
    std::vector<SDL_Scancode> windowKeysDown_;
    // Slot i holds the finger with touch id i + 1 while fingerDown_[i].
    std::vector<SDL_FingerID> fingers_;
    std::vector<bool> fingerDown_;
};

/// The engine key an SDL key stands for: letters by the symbol the layout gives them, the
/// other keys by their place on the keyboard.
KeyCode keyCodeFor(const SDL_Keysym& keysym);
/// The modifiers an SDL key's state holds (either of a pair counts).
KeyMods keyModsFor(Uint16 mod);

}  // namespace lark
