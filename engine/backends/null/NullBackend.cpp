/*
 * Stands in for a real renderer by bookkeeping alone. Textures, texts and canvases share one id
 * space, the index into paths_, whose entry 0 is kept empty so that id 0 can mean failure. Quads
 * go to the open canvas if there is one, otherwise to the frame being built, which endFrame swaps
 * into the list tests read. Text size comes from fixed advances, and drawing and measuring share
 * one layout helper so that they agree.
 */
#include "engine/backends/null/NullBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/math/ViewTransform.h"
#include "engine/services/PngInfo.h"
#include "engine/services/TextLines.h"

namespace lark {

namespace {

// A plausible font so layouts that read a label's size behave as with a real one: CJK
// characters a full em wide, others 0.6 em; lines 1.2 em apart.
constexpr double kNarrowAdvance = 0.6;
constexpr double kLineHeight = 1.2;

// Decodes UTF-8 by hand and adds up one advance per character: "a中" gives 0.6 + 1.0 = 1.6 em.
double lineEms(std::string_view line) {
    double ems = 0;
    for (std::size_t at = 0; at < line.size();) {
        const auto lead = static_cast<unsigned char>(line[at]);
        std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // A sequence cut short at the end of the line is clipped, so the loop never reads past the
        // view.
        length = std::min(length, line.size() - at);
        // The mask keeps the lead byte's payload bits, and each following byte adds six more. For
        // E4 B8 AD, 0xE4 & 0x0F is 4, then 0x138, then 0x4E2D.
        char32_t value = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t i = 1; i < length; ++i)
            value = (value << 6) | (static_cast<unsigned char>(line[at + i]) & 0x3F);
        ems += isWideCharacter(value) ? 1.0 : kNarrowAdvance;
        at += length;
    }
    return ems;
}

/// The lines a text shows in, joined by line breaks, and the size they take.
struct LaidOut {
    std::string text;
    TextExtent extent;
};

// Measures with the same width function that breaks the lines, so the reported width belongs to
// the lines as broken.
LaidOut layOut(const std::string& text, float size, const TextLayout& layout) {
    const auto widthOf = [size](std::string_view line) {
        return static_cast<float>(lineEms(line) * size);
    };
    const std::vector<std::string> lines =
        breakLines(text, layout.wrapWidth, layout.maxLines, widthOf);
    LaidOut out;
    long widest = 0;
    for (const std::string& line : lines) {
        widest = std::max(widest, std::lround(lineEms(line) * size));
        // Compares addresses, not contents, so a line that repeats the first one still gets its
        // break.
        if (&line != &lines.front())
            out.text += '\n';
        out.text += line;
    }
    const auto count = static_cast<int>(lines.size());
    // The height of one line is rounded before it is multiplied by the count: at size 16 a line is
    // 19 (from 19.2), so three lines are 57, not 58.
    out.extent = {{static_cast<float>(widest), static_cast<float>(std::lround(kLineHeight * size))},
                  count};
    out.extent.size.height *= static_cast<float>(count);
    return out;
}

}  // namespace

// On failure returns 0 and leaves width and height untouched. Loading the same path twice gives
// two ids.
TextureId NullRenderer::loadTexture(const std::string& path, int* width, int* height) {
    const auto size = readPngSize(path);
    if (!size)
        return 0;
    *width = size->width;
    *height = size->height;
    paths_.push_back(path);
    return static_cast<TextureId>(paths_.size() - 1);
}

// Empty text makes no texture and leaves the sizes untouched. The recorded name holds the text
// after line breaking, so a test can see where it wrapped.
TextureId NullRenderer::renderText(const std::string& text, const std::string& /*fontFile*/,
                                   float size, Color3B /*color*/, const TextLayout& layout,
                                   int* width, int* height) {
    if (text.empty())
        return 0;
    const LaidOut laidOut = layOut(text, size, layout);
    *width = static_cast<int>(laidOut.extent.size.width);
    *height = static_cast<int>(laidOut.extent.size.height);
    paths_.emplace_back("text:" + laidOut.text);
    return static_cast<TextureId>(paths_.size() - 1);
}

TextExtent NullRenderer::measureText(const std::string& text, const std::string& /*fontFile*/,
                                     float size, const TextLayout& layout) {
    return text.empty() ? TextExtent{} : layOut(text, size, layout).extent;
}

// Clears the entry instead of erasing it, since ids are indices: later ids stay valid and a
// released id is not handed out again.
void NullRenderer::releaseTexture(TextureId texture) {
    if (texture < paths_.size())
        paths_[texture].clear();
    if (const auto found = canvases_.find(texture); found != canvases_.end()) {
        // open_ points into the map, so it must be dropped before its canvas is erased.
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
    // A new canvas has drawnAtSize -1 while outputSize_ counts up from 0, so it is not current
    // until first begun.
    canvases_[id] = {};
    return id;
}

// Canvases do not nest: a second begin before endCanvas is refused and changes nothing. A
// successful begin discards the earlier draws.
bool NullRenderer::beginCanvas(TextureId canvas) {
    const auto found = canvases_.find(canvas);
    if (found == canvases_.end() || open_ != nullptr)
        return false;
    // Map nodes do not move, so this pointer survives canvases created while this one is open.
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
    // Recorded in the frame's own list under the canvas's id; the canvas's draws are not copied
    // in.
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
    // Skips the reserved entry 0. Texts and canvases count too, as their names are never empty
    // until released.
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
