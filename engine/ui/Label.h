#pragma once

/// A text in a system font or a font file, rendered once per change: in one line, wrapped to a
/// width, or kept to a width by a smaller font and then an ellipsis.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/backends/Backend.h"
#include "engine/core/Node.h"

namespace lark {

class Label : public Node {
  public:
    /// The most characters a label keeps: a longer text is cut to them and an ellipsis. Far
    /// above any text the game shows (a message box keeps 400), and low enough that any text
    /// lays out and renders in a few megabytes.
    static constexpr std::size_t kMostCharacters = 1000;

    /// A label in a system font; an empty font name means the default face.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName,
                                       float fontSize);
    /// A label in a font file from the assets; a missing file is reported and draws nothing.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize);

    /// Shows a text, cut to kMostCharacters; bytes that are not UTF-8 show as U+FFFD.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getFontFile() const { return fontPath_; }
    float getFontSize() const { return fontSize_; }
    void setTextColor(Color3B color);

    /// Breaks lines that would run past this width (0: only at the text's own line breaks).
    void setWrapWidth(float width);
    /// Keeps the most lines that fit in this height, the last one kept ending in an ellipsis
    /// when lines are cut (0: every line).
    void setMaxHeight(float height);
    /// Keeps a text unwrapped within this width: the font shrinks, down to `smallestSize`,
    /// and below that the text is cut with an ellipsis (width 0: no limit).
    void setMaxWidth(float width, float smallestSize);
    void setAlignment(TextAlign align);
    /// The font size the text is shown at: below getFontSize when shrunk to its width.
    float getShownFontSize() const { return shownSize_; }
    /// The lines the text is shown in (0 when nothing is rendered).
    int getLineCount() const { return lineCount_; }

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
    /// The layout and size that keep the text to its box, for this renderer's font.
    TextLayout fit(Renderer& renderer);
    float shrunkSize(Renderer& renderer) const;
    int linesWithin(Renderer& renderer, const TextLayout& layout) const;

    std::string text_;
    std::string fontPath_;
    float fontSize_ = 12;
    float shownSize_ = 12;
    float wrapWidth_ = 0;
    float maxHeight_ = 0;
    float maxWidth_ = 0;
    float smallestSize_ = 0;
    TextAlign align_ = TextAlign::Left;
    int lineCount_ = 0;
    bool fontMissing_ = false;
    TextureId texture_ = 0;
    std::uint64_t renderedIn_ = 0;  // the renderer generation of the last render; 0: none
};

}  // namespace lark
