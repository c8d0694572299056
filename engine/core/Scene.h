#pragma once

/// The root of what is on screen (Scene) and the full-screen node screens are built on (Layer).

#include "engine/backends/Backend.h"
#include "engine/core/Node.h"

namespace lark {

class Event;
class EventListenerKeyboard;

/// A scene: the root the director runs, the size of the visible area.
class Scene : public Node {
  public:
    static Scene* create();
    bool init() override;
};

/// A full-screen layer; can receive key events through its virtual key handlers.
class Layer : public Node {
  public:
    static Layer* create();
    bool init() override;

    /// Starts (or stops) calling onKeyPressed / onKeyReleased.
    void setKeyboardEnabled(bool enabled);
    virtual void onKeyPressed(KeyCode /*key*/, Event* /*event*/) {}
    virtual void onKeyReleased(KeyCode /*key*/, Event* /*event*/) {}

  private:
    EventListenerKeyboard* keyboardListener_ = nullptr;
};

}  // namespace lark
