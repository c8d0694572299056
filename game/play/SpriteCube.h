#pragma once

/// A board sprite that carries a piece number (or 100 for a target cell).

#include <string>

#include "engine/ui/Sprite.h"

class SpriteCube : public lark::Sprite {
  public:
    /// A sprite of the image with its number, or null when the image cannot be loaded.
    static SpriteCube* createSpriteCube(const std::string& path, int pieceNo);
    void spriteCubeInit(int pieceNo) { cubeNo = pieceNo; }
    int getCubeNo() const { return cubeNo; }
    /// Cells of this piece number; numbers outside 1 to 87 show an error box and count 5.
    int getCubeAmount() const;
    void onExit() override;

  protected:
    ~SpriteCube() override = default;

  private:
    int cubeNo = 0;
};
