#include "engine/ui/Label.h"

#include "engine/core/Director.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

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
    if (text == text_ && renderedIn_ != 0)
        return;
    text_ = text;
    render();
}

void Label::setTextColor(Color3B color) {
    if (color == getColor())
        return;
    setColor(color);
    render();
}

void Label::releaseTexture() {
    if (Director::hasInstance())
        Director::getInstance()->releaseTexture(texture_, renderedIn_);
    texture_ = 0;
}

void Label::render() {
    releaseTexture();
    markChanged();
    const Director* director = Director::getInstance();
    Renderer* renderer = director->getRenderer();
    renderedIn_ = renderer != nullptr ? director->getRendererGeneration() : 0;
    if (renderer == nullptr || fontMissing_ || text_.empty()) {
        setContentSize({0, text_.empty() ? 0 : fontSize_});
        return;
    }
    int width = 0, height = 0;
    texture_ = renderer->renderText(text_, fontPath_, fontSize_, getColor(), &width, &height);
    setContentSize({static_cast<float>(width), static_cast<float>(height)});
}

void Label::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (renderer == nullptr)
        return;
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
