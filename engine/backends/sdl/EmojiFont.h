#pragma once

/// The colour emoji font labels fall back to for what their own font cannot draw: a bitmap
/// font opened once at its one size, its pictures scaled to each line's height.

#include <SDL_ttf.h>

#include <optional>
#include <string>

namespace lark {

class EmojiFont {
  public:
    /// The system's colour emoji font as fontconfig knows it; empty when it has none (as a web
    /// page never has).
    static std::string systemFile();

    /// The system's font, looked up and opened on first use.
    EmojiFont() = default;
    /// Opens `file` on first use; an empty or unreadable file means no emoji at all.
    explicit EmojiFont(std::string file);
    ~EmojiFont();
    EmojiFont(const EmojiFont&) = delete;
    EmojiFont& operator=(const EmojiFont&) = delete;

    /// True when the font is there and has a picture for the character.
    bool has(char32_t codePoint);
    /// True when the font joins a sequence (skin tone, joined characters) into one picture.
    bool shapes();
    /// The width a sequence takes in a line of `lineFont`.
    int width(const std::string& sequence, TTF_Font* lineFont);
    /// The sequence in its own colours, as tall as a line of `lineFont` and standing on its
    /// baseline, `width` wide; null when it cannot be drawn. The caller frees it.
    SDL_Surface* render(const std::string& sequence, TTF_Font* lineFont);

  private:
    TTF_Font* font();
    /// The factor from the font's bitmap size to the line's height.
    double scaleFor(TTF_Font* lineFont);

    std::optional<std::string> file_;  // none: the system's
    bool tried_ = false;
    bool shapes_ = false;
    TTF_Font* font_ = nullptr;
};

}  // namespace lark
