#include "engine/core/Texture.h"

#include "engine/core/Director.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

namespace lark {

Texture2D::~Texture2D() {
    if (owner_ != nullptr && id_ != 0 && Director::hasInstance() &&
        Director::getInstance()->getRenderer() == owner_) {
        owner_->releaseTexture(id_);
    }
}

Texture2D* TextureCache::addImage(const std::string& name) {
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (renderer != loadedWith_) {
        removeAll();
        loadedWith_ = renderer;
    }
    if (const auto it = textures_.find(name); it != textures_.end())
        return it->second;
    const std::string path = FileUtils::getInstance().fullPathForFilename(name);
    if (path.empty() || renderer == nullptr) {
        reportMissingAsset(name);
        return nullptr;
    }
    int width = 0, height = 0;
    const TextureId id = renderer->loadTexture(path, &width, &height);
    if (id == 0) {
        reportMissingAsset(name);
        return nullptr;
    }
    auto* texture = new Texture2D();
    texture->id_ = id;
    texture->width_ = width;
    texture->height_ = height;
    texture->name_ = name;
    texture->owner_ = renderer;
    textures_[name] = texture;
    return texture;
}

void TextureCache::removeAll() {
    for (auto& [name, texture] : textures_)
        texture->release();
    textures_.clear();
}

}  // namespace lark
