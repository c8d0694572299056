#pragma once

/// Something the director shows above every scene that, while shown, is modal: new touches
/// (of any button), wheel turns and every key go to it, never to the scene beneath.

#include "engine/backends/Backend.h"

namespace lark {

class Overlay {
  public:
    virtual ~Overlay() = default;
    /// True while it is on screen.
    virtual bool isShowing() const = 0;
    /// A touch event or a wheel turn; true when the overlay took it. While it shows it takes
    /// every new touch and turn; a touch that began on the scene before it opened may still
    /// end on the scene.
    virtual bool handleTouch(const InputEvent& event) = 0;
    /// A key pressed or released; true when the overlay took it. While it shows it takes every
    /// key; a key pressed while it showed is released on it too, even once it has closed.
    virtual bool handleKey(KeyCode key, bool pressed) = 0;
    /// Draws it above the scene.
    virtual void visit(Renderer* renderer) = 0;
    /// Closes whatever it shows (the director ends).
    virtual void clear() = 0;
};

}  // namespace lark
