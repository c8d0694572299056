#include "engine/backends/null/NullBackend.h"

#include <algorithm>
#include <cmath>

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
