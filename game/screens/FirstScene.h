#pragma once

/// The launch screen that stands in for the title and stage selection until those exist:
/// the game's name, and a tap that leads on to play.

#include <functional>

#include "engine/core/Scene.h"

/// Where the launch screen leads. The navigation gives them.
struct FirstSceneExits {
    /// A tap anywhere; none: stay.
    std::function<void()> play;
};

class FirstScene : public lark::Layer {
  public:
    /// A scene holding one launch screen. Back on it ends the app.
    static lark::Scene* createScene(FirstSceneExits exits);

    bool init() override;
    void onKeyReleased(lark::KeyCode key, lark::Event* event) override;

  private:
    FirstSceneExits exits_;
};
