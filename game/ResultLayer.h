#pragma once

/// The dialog that celebrates a cleared stage: a rocking head, pulsing stars, a voice line,
/// and the ways on to the next stage or back to stage selection.

#include "engine/core/Scene.h"

namespace lark {
class Ref;
}

class ResultLayer : public lark::Layer {
  public:
    /// A ready dialog, or null when the layer cannot be initialised.
    static ResultLayer* CreateLayer();
    void InitLayer();
    void update(float dt) override;
    void onExit() override;

    void voice(lark::Node* node);
    void menuOnBtnNull(lark::Ref* sender);
    void menuOnBtnNextStage(lark::Ref* sender);
    void menuOnBtnBack(lark::Ref* sender);
};
