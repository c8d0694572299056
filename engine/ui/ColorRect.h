#pragma once

/// A solid rectangle of its content size (dialog panels, dimming).

#include "engine/core/Node.h"

namespace lark {

class ColorRect : public Node {
  public:
    static ColorRect* create(Color4B color, Size size);
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

  protected:
    ColorRect() = default;
};

}  // namespace lark
