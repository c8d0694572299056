/*
 * Draws a node's content box as one quad in a single colour, with the alpha of the colour given at
 * creation held as the node's opacity.
 */
#include "engine/ui/ColorRect.h"

#include "engine/backends/Backend.h"

namespace lark {

ColorRect* ColorRect::create(Color4B color, Size size) {
    auto* rect = new ColorRect();
    rect->setColor({color.r, color.g, color.b});
    rect->setOpacity(color.a);
    rect->setContentSize(size);
    rect->autorelease();
    return rect;
}

void ColorRect::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (renderer == nullptr)
        return;
    TexturedQuad quad = TexturedQuad::overBox(nodeToWorld, getContentSize());
    const Color3B color = getColor();
    quad.color = {color.r, color.g, color.b, getOpacity()};
    // Texture 0 stands for no picture, so the quad's colour alone fills the box.
    renderer->drawQuad(0, quad);
}

}  // namespace lark
