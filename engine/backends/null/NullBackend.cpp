#include "engine/backends/null/NullBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/math/ViewTransform.h"
#include "engine/services/PngInfo.h"

namespace lark {

namespace {
std::size_t codepoints(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}
}  // namespace

TextureId NullRenderer::loadTexture(const std::string& path, int* width, int* height) {
    const auto size = readPngSize(path);
    if (!size)
        return 0;
    *width = size->width;
    *height = size->height;
    paths_.push_back(path);
    return static_cast<TextureId>(paths_.size() - 1);
}

TextureId NullRenderer::renderText(const std::string& text, const std::string& /*fontFile*/,
                                   float size, Color3B /*color*/, int* width, int* height) {
    if (text.empty())
        return 0;
    // A plausible box so layouts that read a label's size behave as with a real font.
    *width = static_cast<int>(std::lround(0.6 * size * static_cast<double>(codepoints(text))));
    *height = static_cast<int>(std::lround(1.2 * size));
    paths_.emplace_back("text:" + text);
    return static_cast<TextureId>(paths_.size() - 1);
}

void NullRenderer::releaseTexture(TextureId texture) {
    if (texture < paths_.size())
        paths_[texture].clear();
    if (const auto found = canvases_.find(texture); found != canvases_.end()) {
        if (open_ == &found->second)
            open_ = nullptr;
        canvases_.erase(found);
    }
}

void NullRenderer::drawQuad(TextureId texture, const TexturedQuad& quad) {
    (open_ != nullptr ? open_->draws : current_).push_back({texture, quad});
}

TextureId NullRenderer::createCanvas() {
    paths_.emplace_back("canvas");
    const auto id = static_cast<TextureId>(paths_.size() - 1);
    canvases_[id] = {};
    return id;
}

bool NullRenderer::beginCanvas(TextureId canvas) {
    const auto found = canvases_.find(canvas);
    if (found == canvases_.end() || open_ != nullptr)
        return false;
    open_ = &found->second;
    open_->draws.clear();
    open_->drawnAtSize = outputSize_;
    ++canvasRedraws_;
    return true;
}

bool NullRenderer::isCanvasCurrent(TextureId canvas) const {
    const auto found = canvases_.find(canvas);
    return found != canvases_.end() && found->second.drawnAtSize == outputSize_;
}

void NullRenderer::drawCanvas(TextureId canvas, bool opaque) {
    if (!canvases_.contains(canvas))
        return;
    const Size screen = ViewTransform::kDesignSize;
    TexturedQuad quad = TexturedQuad::overBox({}, screen);
    quad.opaque = opaque;
    current_.push_back({canvas, quad});
}

std::vector<NullRenderer::Draw> NullRenderer::canvasDraws(TextureId canvas) const {
    const auto found = canvases_.find(canvas);
    return found != canvases_.end() ? found->second.draws : std::vector<Draw>{};
}

std::string NullRenderer::pathOf(TextureId texture) const {
    return texture < paths_.size() ? paths_[texture] : "";
}

std::size_t NullRenderer::liveTextures() const {
    return static_cast<std::size_t>(
        std::count_if(paths_.begin() + 1, paths_.end(), [](const auto& p) { return !p.empty(); }));
}

std::unique_ptr<Backend> makeNullBackend() {
    auto backend = std::make_unique<Backend>();
    backend->renderer = std::make_unique<NullRenderer>();
    backend->audio = std::make_unique<NullAudio>();
    backend->window = std::make_unique<NullWindow>();
    return backend;
}

}  // namespace lark
