/*
 * Turns asset names into shared renderer textures and hands each back to the director when its
 * object is destroyed. A lookup first empties the cache if the director's renderer generation has
 * changed, then answers from the map, and only after that finds the file, checks its PNG header
 * and loads it. Each texture keeps the generation it was made in, which its destructor passes back
 * along with the id.
 */
#include "engine/core/Texture.h"

#include "engine/core/Director.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/services/PngInfo.h"

namespace lark {

Texture2D::~Texture2D() {
    // A texture still referenced after the director has gone has nobody to hand its id back to.
    if (Director::hasInstance())
        Director::getInstance()->releaseTexture(id_, generation_);
}

Texture2D* TextureCache::addImage(const std::string& name) {
    const Director* director = Director::getInstance();
    Renderer* renderer = director->getRenderer();
    // This must come before the lookup, or a hit could return an id that belongs to an earlier
    // renderer.
    if (director->getRendererGeneration() != loadedIn_) {
        removeAll();
        loadedIn_ = director->getRendererGeneration();
    }
    if (const auto it = textures_.find(name); it != textures_.end())
        return it->second;
    const std::string path = FileUtils::getInstance().fullPathForFilename(name);
    if (path.empty() || renderer == nullptr) {
        // Failures are not put in the map, so a later call for the same name tries again.
        reportMissingAsset(name);
        return nullptr;
    }
    if (!acceptsPicture(name, path)) {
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
    texture->generation_ = loadedIn_;
    // The map keeps the reference made by new; the caller gets a pointer with no reference of its
    // own.
    textures_[name] = texture;
    return texture;
}

bool TextureCache::acceptsPicture(const std::string& name, const std::string& path) {
    // Decoders allocate what the header claims, so the claim is checked first.
    const auto size = readPngSize(path);
    // The limit is inclusive: 4096 x 4096 passes, 4097 x 1 does not.
    if (size && size->width <= kMaxPictureSide && size->height <= kMaxPictureSide)
        return true;
    // insert reports true only for a new name, and removeAll leaves this set alone, so a refusal
    // is logged once in the cache's life.
    if (refused_.insert(name).second) {
        log("asset", size ? name + " is " + std::to_string(size->width) + " x " +
                                std::to_string(size->height) + ", larger than " +
                                std::to_string(kMaxPictureSide) + " on a side; not loaded"
                          : name + " is no PNG picture; not loaded");
    }
    return false;
}

void TextureCache::removeAll() {
    // This gives up only the cache's own reference; a texture that others still hold lives on
    // outside the map.
    for (auto& [name, texture] : textures_)
        texture->release();
    textures_.clear();
}

}  // namespace lark
