#pragma once

/// A node whose subtree is drawn once into a canvas at the output's resolution and copied
/// onto every frame after; it is drawn again only when it or a node under it changes, the
/// nodes above it move it, or the output changes size. For boards that rarely change.

#include "engine/backends/Backend.h"
#include "engine/core/Node.h"

namespace lark {

class CachedNode : public Node {
  public:
    CachedNode() { setCachesDrawing(); }
    static CachedNode* create();

    /// Says the subtree covers the whole screen with opaque pixels: the copy is then made
    /// without blending, and nothing under it needs drawing or clearing.
    void setOpaque(bool opaque) { opaque_ = opaque; }
    bool isOpaque() const { return opaque_; }
    /// Times the subtree was drawn into the canvas.
    int getRedrawCount() const { return redraws_; }

    void visit(Renderer* renderer, const AffineTransform& parentToWorld) override;

  protected:
    ~CachedNode() override;

  private:
    bool needsRedraw(Renderer* renderer, const AffineTransform& parentToWorld) const;
    void releaseCanvas();

    TextureId canvas_ = 0;
    Renderer* canvasOwner_ = nullptr;
    AffineTransform drawnUnder_;
    bool drawn_ = false;
    bool opaque_ = false;
    int redraws_ = 0;
};

}  // namespace lark
