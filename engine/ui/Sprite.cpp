/*
 * Draws one cached texture as a quad over the node's box. The sprite holds its own reference to
 * the texture from the moment it is set until it is replaced or the sprite is destroyed, and
 * setting a picture also resizes the node to it. Without a texture nothing is drawn.
 */
#include "engine/ui/Sprite.h"

#include <utility>

#include "engine/backends/Backend.h"
#include "engine/core/Director.h"
#include "engine/core/Texture.h"

namespace lark {

Sprite* Sprite::create(const std::string& file) {
    auto* sprite = new Sprite();
    if (!sprite->initWithFile(file)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::create() {
    return createAutoreleased<Sprite>();
}

Sprite::~Sprite() {
    if (texture_ != nullptr)
        texture_->release();
}

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    return init() && setTexture(file);
}

bool Sprite::setTexture(const std::string& file) {
    Texture2D* texture = Director::getInstance()->getTextureCache().addImage(file);
    if (texture == nullptr)
        return false;
    if (texture != texture_) {
        // The new texture is retained before the old one is released, and setting the same one
        // again leaves the references alone.
        texture->retain();
        if (texture_ != nullptr)
            texture_->release();
        texture_ = texture;
        markChanged();
    }
    // Done even for an unchanged texture, so a size set by hand goes back to the picture's.
    setContentSize(
        {static_cast<float>(texture->getWidth()), static_cast<float>(texture->getHeight())});
    return true;
}

std::string Sprite::getImageName() const {
    return texture_ != nullptr ? texture_->getName() : "";
}

void Sprite::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (renderer == nullptr || texture_ == nullptr)
        return;
    TexturedQuad quad = TexturedQuad::overBox(nodeToWorld, getContentSize());
    // Swapping the texture coordinates mirrors the picture while the box stays where it is.
    if (isFlippedX())
        std::swap(quad.u0, quad.u1);
    if (isFlippedY())
        std::swap(quad.v0, quad.v1);
    const Color3B color = getColor();
    quad.color = {color.r, color.g, color.b, getOpacity()};
    renderer->drawQuad(texture_->getId(), quad);
}

}  // namespace lark
