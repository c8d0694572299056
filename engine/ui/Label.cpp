/*
 * Keeps a text as a texture that is made again when the text, colour, alignment or limits change,
 * and drawn as one quad. The setters store their value and call render(), which drops the old
 * texture, lets fit() choose size and layout, and takes the content size from the result. draw()
 * renders again when the renderer generation differs from the one the texture was made in, so
 * texture_ and renderedIn_ have to change together.
 */
#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Director.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/services/Utf8.h"

namespace lark {

Label* Label::createWithSystemFont(const std::string& text, const std::string& /*fontName*/,
                                   float fontSize) {
    auto* label = new Label();
    label->initLabel(text, "", fontSize, false);
    label->autorelease();
    return label;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize) {
    const std::string path = FileUtils::getInstance().fullPathForFilename(fontFile);
    if (path.empty())
        reportMissingAsset(fontFile);
    auto* label = new Label();
    // A system font also has an empty path, so a missing file needs its own flag to keep render()
    // from drawing in the default face.
    label->initLabel(text, path, fontSize, path.empty());
    label->autorelease();
    return label;
}

Label::~Label() {
    releaseTexture();
}

bool Label::initLabel(const std::string& text, const std::string& fontPath, float fontSize,
                      bool fontMissing) {
    setAnchorPoint({0.5f, 0.5f});
    fontPath_ = fontPath;
    fontSize_ = fontSize;
    fontMissing_ = fontMissing;
    setString(text);
    return true;
}

void Label::setString(const std::string& text) {
    // Cut before anything else looks at it: a text of any size costs what this many
    // characters cost.
    std::string kept = boundedUtf8(text, kMostCharacters);
    // renderedIn_ is 0 until a render has had a renderer, so an unchanged text still renders then;
    // a new label with an empty text gets its first render this way.
    if (kept == text_ && renderedIn_ != 0)
        return;
    text_ = std::move(kept);
    render();
}

void Label::setTextColor(Color3B color) {
    if (color == getColor())
        return;
    // The colour is part of the rendered texture, so a change needs a new render, unlike opacity,
    // which draw() applies.
    setColor(color);
    render();
}

void Label::setWrapWidth(float width) {
    if (width == wrapWidth_)
        return;
    wrapWidth_ = width;
    render();
}

void Label::setMaxHeight(float height) {
    if (height == maxHeight_)
        return;
    maxHeight_ = height;
    render();
}

void Label::setMaxWidth(float width, float smallestSize) {
    if (width == maxWidth_ && smallestSize == smallestSize_)
        return;
    maxWidth_ = width;
    smallestSize_ = smallestSize;
    render();
}

void Label::setAlignment(TextAlign align) {
    if (align == align_)
        return;
    align_ = align;
    render();
}

void Label::releaseTexture() {
    // A label can be destroyed after the director is gone; the check keeps the destructor from
    // asking for an instance then.
    if (Director::hasInstance())
        Director::getInstance()->releaseTexture(texture_, renderedIn_);
    texture_ = 0;
}

void Label::render() {
    // This has to come before renderedIn_ is overwritten, because the old texture is released
    // under the generation it was made in.
    releaseTexture();
    markChanged();
    const Director* director = Director::getInstance();
    Renderer* renderer = director->getRenderer();
    renderedIn_ = renderer != nullptr ? director->getRendererGeneration() : 0;
    shownSize_ = fontSize_;
    lineCount_ = 0;
    if (renderer == nullptr || fontMissing_ || text_.empty()) {
        // With nothing to render, a text still takes up its font size in height, while an empty
        // one has no size at all.
        setContentSize({0, text_.empty() ? 0 : fontSize_});
        return;
    }
    // fit() also sets shownSize_, so it has to run before the measuring and rendering below.
    const TextLayout layout = fit(*renderer);
    lineCount_ = renderer->measureText(text_, fontPath_, shownSize_, layout).lines;
    int width = 0, height = 0;
    texture_ =
        renderer->renderText(text_, fontPath_, shownSize_, getColor(), layout, &width, &height);
    setContentSize({static_cast<float>(width), static_cast<float>(height)});
}

TextLayout Label::fit(Renderer& renderer) {
    TextLayout layout{wrapWidth_, 0, align_};
    // A wrap width takes precedence: the maximum width is ignored while one is set.
    if (wrapWidth_ <= 0 && maxWidth_ > 0) {
        shownSize_ = shrunkSize(renderer);
        // shrunkSize() may stop at the smallest size with the text still too wide; only then is it
        // held to one line of maxWidth_.
        if (renderer.measureText(text_, fontPath_, shownSize_, layout).size.width > maxWidth_)
            layout = {maxWidth_, 1, align_};
    }
    // Lines are counted last because their height depends on the size and layout chosen above.
    if (maxHeight_ > 0)
        layout.maxLines = linesWithin(renderer, layout);
    return layout;
}

float Label::shrunkSize(Renderer& renderer) const {
    const float smallest = std::min(smallestSize_, fontSize_);
    float size = fontSize_;
    while (size > smallest) {
        const float width = renderer.measureText(text_, fontPath_, size, {}).size.width;
        if (width <= maxWidth_)
            break;
        // Widths follow the size nearly in proportion; whole sizes, as fonts are opened.
        const float guess = std::floor(size * maxWidth_ / width);
        // At size 30, a width of 300 against a limit of 200 gives a guess of 20. Going down by at
        // least 1 each round makes the loop end, and the floor at smallest may leave the text too
        // wide.
        size = std::max(smallest, std::min(guess, size - 1));
    }
    return size;
}

int Label::linesWithin(Renderer& renderer, const TextLayout& layout) const {
    const TextExtent all = renderer.measureText(text_, fontPath_, shownSize_, layout);
    if (all.size.height <= maxHeight_ || all.lines <= 1)
        return layout.maxLines;
    int lines =
        std::max(1, static_cast<int>(static_cast<float>(all.lines) * maxHeight_ / all.size.height));
    TextLayout cut = layout;
    for (cut.maxLines = lines; lines > 1; cut.maxLines = --lines) {
        if (renderer.measureText(text_, fontPath_, shownSize_, cut).size.height <= maxHeight_)
            break;
    }
    return lines;
}

void Label::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (renderer == nullptr)
        return;
    // This comes before the quad is built, since a new render can change both the texture and the
    // content size.
    if (Director::getInstance()->getRendererGeneration() != renderedIn_)
        render();
    if (texture_ == 0)
        return;
    TexturedQuad quad = TexturedQuad::overBox(nodeToWorld, getContentSize());
    // The text is rendered in its colour already; only the opacity modulates it.
    quad.color = {255, 255, 255, getOpacity()};
    renderer->drawQuad(texture_, quad);
}

}  // namespace lark
