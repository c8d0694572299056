/*
 * Draws a subtree by way of a canvas: visit() makes a canvas when the renderer changes, redraws it
 * when needsRedraw() says so, then copies it onto the frame. The canvas id, its owner and the
 * drawn flag are reset together in releaseCanvas(), so a new canvas starts out undrawn.
 */
#include "engine/core/CachedNode.h"

#include "engine/core/Director.h"

namespace lark {

namespace {
// Compares exactly, so even the smallest move of a parent causes a redraw.
bool same(const AffineTransform& x, const AffineTransform& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}
}  // namespace

CachedNode* CachedNode::create() {
    return createAutoreleased<CachedNode>();
}

CachedNode::~CachedNode() {
    releaseCanvas();
}

void CachedNode::releaseCanvas() {
    if (canvas_ != 0 && Director::hasInstance() &&
        Director::getInstance()->getRenderer() == canvasOwner_) {
        canvasOwner_->releaseTexture(canvas_);
    }
    canvas_ = 0;
    canvasOwner_ = nullptr;
    drawn_ = false;
}

bool CachedNode::needsRedraw(Renderer* renderer, const AffineTransform& parentToWorld) const {
    return !drawn_ || isDrawingStale() || !same(drawnUnder_, parentToWorld) ||
           !renderer->isCanvasCurrent(canvas_);
}

void CachedNode::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
    if (!isVisible() || renderer == nullptr)
        return;
    if (renderer != canvasOwner_) {
        releaseCanvas();
        canvas_ = renderer->createCanvas();
        // Remembered even when the canvas is 0, so the same renderer is not asked again on each
        // visit.
        canvasOwner_ = renderer;
    }
    if (canvas_ == 0) {
        // A renderer without canvases draws the subtree every frame.
        Node::visit(renderer, parentToWorld);
        return;
    }
    if (needsRedraw(renderer, parentToWorld)) {
        renderer->beginCanvas(canvas_);
        Node::visit(renderer, parentToWorld);
        renderer->endCanvas();
        // Cleared after the visit, so that marks set while drawing do not cause another redraw.
        clearDrawingStale();
        drawnUnder_ = parentToWorld;
        drawn_ = true;
        ++redraws_;
    }
    renderer->drawCanvas(canvas_, opaque_);
}

}  // namespace lark
