#pragma once

/// The dialog that asks the player to rate the game: a picture in the player's language,
/// a button to the game's store page and one that only closes the dialog.

#include "engine/core/Scene.h"

namespace lark {
class Ref;
}

class RateLayer : public lark::Layer {
  public:
    /// A ready dialog, or null when the layer cannot be initialised.
    static RateLayer* CreateLayer();
    void InitLayer();
    void update(float dt) override;
    void onExit() override;

    void menuOnBtnClose(lark::Ref* sender);
    void menuOnBtnRate(lark::Ref* sender);
};
