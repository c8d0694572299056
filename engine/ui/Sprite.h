#pragma once

/// A node that shows one image, with replaceable pictures.

#include <string>

#include "engine/core/Node.h"

namespace lark {

class Texture2D;

class Sprite : public Node {
  public:
    Sprite() = default;
    /// A sprite showing an image, or null (reported once) when the image cannot be loaded.
    static Sprite* create(const std::string& file);
    /// A sprite with no picture yet.
    static Sprite* create();

    bool init() override;
    virtual bool initWithFile(const std::string& file);
    /// Shows another image; keeps the current one and answers false when it cannot be loaded.
    bool setTexture(const std::string& file);
    Texture2D* getTexture() const { return texture_; }
    std::string getImageName() const override;

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

  protected:
    ~Sprite() override;

  private:
    Texture2D* texture_ = nullptr;
};

}  // namespace lark
