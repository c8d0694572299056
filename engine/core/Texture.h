#pragma once

/// Images loaded once per name and shared by every sprite that shows them.

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "engine/backends/Backend.h"
#include "engine/core/Ref.h"

namespace lark {

/// A loaded image: the renderer's texture and the image's real size in pixels.
class Texture2D : public Ref {
  public:
    TextureId getId() const { return id_; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    const std::string& getName() const { return name_; }

  private:
    friend class TextureCache;
    Texture2D() = default;
    ~Texture2D() override;
    TextureId id_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::string name_;
    std::uint64_t generation_ = 0;  // of the renderer that made it
};

/// The largest side of a picture the engine loads: a header that claims more is refused
/// before anything is decoded or allocated.
inline constexpr int kMaxPictureSide = 4096;

/// Loads images by asset name through the director's renderer and keeps them; the director
/// owns the one cache and empties it when it ends.
class TextureCache {
  public:
    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache() { removeAll(); }

    /// The texture for an asset name, or null (reported once) when it cannot be loaded, is
    /// no PNG, or is larger than kMaxPictureSide on a side.
    Texture2D* addImage(const std::string& name);
    /// Drops every cached texture (when the renderer changes).
    void removeAll();

  private:
    bool acceptsPicture(const std::string& name, const std::string& path);
    std::map<std::string, Texture2D*> textures_;
    std::set<std::string> refused_;  // names whose refusal has been logged
    std::uint64_t loadedIn_ = 0;     // the renderer generation the textures were made in
};

}  // namespace lark
