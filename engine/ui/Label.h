#pragma once

/// A line of text in a system font or a font file, rendered once per change of text.

#include <cstdint>
#include <string>

#include "engine/backends/Backend.h"
#include "engine/core/Node.h"

namespace lark {

class Label : public Node {
  public:
    /// A label in a system font; an empty font name means the default face.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName,
                                       float fontSize);
    /// A label in a font file from the assets; a missing file is reported and draws nothing.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getFontFile() const { return fontPath_; }
    float getFontSize() const { return fontSize_; }
    void setTextColor(Color3B color);

    bool hasText() const override { return true; }
    std::string getText() const override { return text_; }
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

  protected:
    Label() = default;
    ~Label() override;

  private:
    bool initLabel(const std::string& text, const std::string& fontPath, float fontSize,
                   bool fontMissing);
    void render();
    void releaseTexture();

    std::string text_;
    std::string fontPath_;
    float fontSize_ = 12;
    bool fontMissing_ = false;
    TextureId texture_ = 0;
    std::uint64_t renderedIn_ = 0;  // the renderer generation of the last render; 0: none
};

}  // namespace lark
