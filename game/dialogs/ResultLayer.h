#pragma once

/// The dialog that celebrates a cleared stage: a rocking head, pulsing stars, a voice line,
/// and the ways on to the next stage or back to stage selection.

#include "engine/core/Scene.h"

namespace lark {
class Ref;
}

/// What the owner of a result dialog hears when the player leaves it.
class ResultListener {
  public:
    virtual ~ResultListener() = default;
    /// Next: the dialog closes over the stage already built beneath it.
    virtual void onResultNext() = 0;
    /// Back: the owner leads on to stage selection.
    virtual void onResultBack() = 0;
};

class ResultLayer : public lark::Layer {
  public:
    /// A ready dialog reporting to `owner` (which outlives it: the dialog is its child), or
    /// null when the layer cannot be initialised. A null owner hears nothing.
    static ResultLayer* CreateLayer(ResultListener* owner);
    void InitLayer();
    void update(float dt) override;
    void onExit() override;

    void voice(lark::Node* node);
    void menuOnBtnNull(lark::Ref* sender);
    void menuOnBtnNextStage(lark::Ref* sender);
    void menuOnBtnBack(lark::Ref* sender);

  private:
    ResultListener* owner_ = nullptr;
};
