/*
 * Keeps one drawing in a canvas tied to a renderer generation. draw() replaces the canvas when the
 * generation changes, reruns the drawing when the kept one no longer fits, and otherwise only
 * copies it.
 */
#include "engine/core/CanvasCache.h"

#include "engine/core/Director.h"

namespace lark {

namespace {
bool same(const AffineTransform& x, const AffineTransform& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}
}  // namespace

CanvasCache::~CanvasCache() {
    release();
}

void CanvasCache::release() {
    // Asked first because getInstance() would create a new director during shutdown.
    if (Director::hasInstance())
        Director::getInstance()->releaseTexture(canvas_, generation_);
    canvas_ = 0;
    generation_ = 0;
    drawn_ = false;
}

bool CanvasCache::draw(Renderer* renderer, const AffineTransform& world, bool stale, bool opaque,
                       const std::function<void()>& drawing) {
    const std::uint64_t generation = Director::getInstance()->getRendererGeneration();
    // generation_ starts at 0 and given renderers count from 1, so the first draw makes a canvas.
    if (generation != generation_) {
        release();
        canvas_ = renderer->createCanvas();
        generation_ = generation;
    }
    const bool redraw =
        !drawn_ || stale || !same(drawnUnder_, world) || !renderer->isCanvasCurrent(canvas_);
    if (redraw) {
        if (canvas_ == 0 || !renderer->beginCanvas(canvas_)) {
            drawing();
            // The next call tries the canvas again, as nothing was kept.
            drawn_ = false;
            return false;
        }
        drawing();
        renderer->endCanvas();
        drawnUnder_ = world;
        drawn_ = true;
        ++redraws_;
    }
    renderer->drawCanvas(canvas_, opaque);
    return redraw;
}

}  // namespace lark
