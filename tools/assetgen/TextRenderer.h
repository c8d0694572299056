#pragma once

/// Renders UTF-8 text onto a canvas with FreeType: Latin in DejaVu Sans Bold, Chinese in
/// WenQuanYi Micro Hei, with an optional outline.

#include <string_view>

#include "tools/assetgen/Canvas.h"

namespace lark::art {

/// How a text run looks.
struct TextStyle {
    float size = 40;           ///< pixel height of the em square
    Rgba fill{255, 255, 255};  ///< glyph colour
    Rgba outline{0, 0, 0, 0};  ///< outline colour; alpha 0 draws none
    float outlineWidth = 0;    ///< outline thickness in pixels
    Rgba shadow{0, 0, 0, 0};   ///< drop shadow colour; alpha 0 draws none
    float shadowDy = 3;        ///< drop shadow offset downwards
};

/// The process-wide text renderer: FreeType and the two faces, opened once.
class TextRenderer {
  public:
    static TextRenderer& getInstance();

    /// True when both font files were opened.
    bool ready() const;
    /// Width of the text at a size, in pixels.
    float measure(std::string_view utf8, float size);
    /// Draws the text centred on (cx, cy) (the centre of its cap height band).
    void drawCentred(Canvas& canvas, std::string_view utf8, float cx, float cy,
                     const TextStyle& style);
    /// Draws the text at the largest size up to style.size that fits maxWidth, centred.
    void drawFitted(Canvas& canvas, std::string_view utf8, float cx, float cy, float maxWidth,
                    TextStyle style);

    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

  private:
    TextRenderer();
    ~TextRenderer();
    struct Impl;
    Impl* impl_;
};

}  // namespace lark::art
