#pragma once

/// The dialog that congratulates the player on the last stage of a zone: a full-screen
/// animated picture, pulsing stars, a title and message in the player's language, and one
/// button that leaves for the zone selection.

#include <functional>

#include "engine/core/Scene.h"

namespace lark {
class Ref;
}

class FinishLayer : public lark::Layer {
  public:
    /// A ready dialog whose button calls `toZoneSelection` (none: the button only closes
    /// it), or null when the layer cannot be initialised.
    static FinishLayer* CreateLayer(std::function<void()> toZoneSelection);
    void InitLayer();
    void update(float dt) override;
    void onExit() override;

    void menuOnBtnClose(lark::Ref* sender);

  private:
    std::function<void()> toZoneSelection_;
};
