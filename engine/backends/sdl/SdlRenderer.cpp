#include "engine/backends/sdl/SdlRenderer.h"

#include <optional>

#include "engine/backends/sdl/FrameDamage.h"
#include "engine/backends/sdl/PngFile.h"
#include "engine/backends/sdl/QuadVertices.h"
#include "engine/backends/sdl/TurnedCopy.h"
#include "engine/services/Log.h"
#include "engine/services/PngInfo.h"

namespace lark {

namespace {

constexpr Uint32 kNativeFormat = SDL_PIXELFORMAT_ARGB8888;

void report(int* out, int value) {
    if (out)
        *out = value;
}

// True when no pixel of an ARGB8888 surface lets anything show through. Each row is
// AND-ed whole (which vectorises) and checked once, as backgrounds are scanned to the end.
bool isFullyOpaque(const SDL_Surface& surface) {
    for (int y = 0; y < surface.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(surface.pixels) + y * surface.pitch);
        Uint32 all = 0xFFFFFFFFu;
        for (int x = 0; x < surface.w; ++x)
            all &= row[x];
        if ((all >> 24) != 0xFF)
            return false;
    }
    return true;
}

}  // namespace

SdlRenderer::SdlRenderer(std::shared_ptr<SdlDisplay> display, bool pictureInTexture,
                         bool turnsAsTriangles)
    : display_(std::move(display)), renderer_(display_->renderer()), transformed_(renderer_) {
    SDL_RendererInfo info{};
    software_ =
        SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    turnedCopies_ = software_ && !turnsAsTriangles;
    // A GPU's back buffer is lost at each present; the software renderer's window is not.
    if (!display_->headless())
        kept_ = software_ && !pictureInTexture ? Kept::InWindow : Kept::InTexture;
}

SdlRenderer::~SdlRenderer() {
    for (auto& [id, image] : textures_) {
        if (image.texture)
            SDL_DestroyTexture(image.texture);
    }
    for (auto& [id, canvas] : canvases_) {
        if (canvas.texture)
            SDL_DestroyTexture(canvas.texture);
    }
    if (keptTexture_)
        SDL_DestroyTexture(keptTexture_);
}

TextureId SdlRenderer::adopt(SDL_Surface* surface, int* width, int* height) {
    report(width, 0);
    report(height, 0);
    if (!surface)
        return 0;
    // Converting once here keeps every later copy a plain same-format blit.
    SDL_Surface* native = surface->format->format == kNativeFormat
                              ? surface
                              : SDL_ConvertSurfaceFormat(surface, kNativeFormat, 0);
    if (native != surface)
        SDL_FreeSurface(surface);
    if (!native)
        return 0;
    Image image;
    image.texture = SDL_CreateTextureFromSurface(renderer_, native);
    image.width = native->w;
    image.height = native->h;
    image.opaque = isFullyOpaque(*native);
    SDL_FreeSurface(native);
    if (!image.texture)
        return 0;
    report(width, image.width);
    report(height, image.height);
    SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
    const TextureId id = nextId_++;
    textures_.emplace(id, image);
    return id;
}

TextureId SdlRenderer::loadTexture(const std::string& path, int* width, int* height) {
    report(width, 0);
    report(height, 0);
    // Only the header now: the pixels are decoded when the picture is first drawn, so
    // pictures a screen never shows cost nothing.
    const std::optional<ImageSize> size = readPngSize(path);
    if (!size)
        return 0;
    Image image;
    image.width = size->width;
    image.height = size->height;
    image.path = path;
    report(width, image.width);
    report(height, image.height);
    const TextureId id = nextId_++;
    textures_.emplace(id, std::move(image));
    return id;
}

bool SdlRenderer::decode(Image& image) {
    if (image.texture)
        return true;
    if (image.path.empty())
        return false;
    bool opaque = false;
    if (software_) {
        image.texture = decodeInPlace(image, &opaque);
    } else {
        SDL_Surface* pixels = readPng(image.path, &opaque);
        if (pixels && pixels->w == image.width && pixels->h == image.height)
            image.texture = SDL_CreateTextureFromSurface(renderer_, pixels);
        if (pixels)
            SDL_FreeSurface(pixels);
    }
    if (!image.texture) {
        // Said once; the picture then stays blank like a missing one.
        log("SdlRenderer", "cannot decode picture: " + image.path);
        image.path.clear();
        return false;
    }
    image.opaque = opaque;
    image.path.clear();
    SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
    return true;
}

SDL_Texture* SdlRenderer::decodeInPlace(const Image& image, bool* opaque) {
    // A software texture's pixels are plain memory: decoded straight into them, a
    // full-screen picture needs no second buffer and no copy.
    SDL_Texture* texture = SDL_CreateTexture(renderer_, kNativeFormat, SDL_TEXTUREACCESS_STREAMING,
                                             image.width, image.height);
    if (!texture)
        return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    bool read = false;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
        read = readPngInto(image.path, image.width, image.height, pixels, pitch, opaque);
        SDL_UnlockTexture(texture);
    }
    if (!read) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}

TextureId SdlRenderer::renderText(const std::string& text, const std::string& fontFile, float size,
                                  Color3B color, const TextLayout& layout, int* width,
                                  int* height) {
    return adopt(fonts_.render(text, fontFile, size, color, layout), width, height);
}

TextExtent SdlRenderer::measureText(const std::string& text, const std::string& fontFile,
                                    float size, const TextLayout& layout) {
    return fonts_.measure(text, fontFile, size, layout);
}

void SdlRenderer::releaseTexture(TextureId texture) {
    if (const auto found = textures_.find(texture); found != textures_.end()) {
        if (found->second.texture)
            SDL_DestroyTexture(found->second.texture);
        textures_.erase(found);
        transformed_.forget(texture);
    }
    if (const auto found = canvases_.find(texture); found != canvases_.end()) {
        if (openCanvas_ == texture)
            endCanvas();
        if (found->second.texture)
            SDL_DestroyTexture(found->second.texture);
        canvases_.erase(found);
    }
}

void SdlRenderer::beginFrame() {
    display_->refreshView();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Cleared at the first draw, and only when that draw leaves anything uncovered.
    clearPending_ = true;
    frame_.clear();
    frameOpen_ = true;
    canvasRedrawn_ = false;
}

void SdlRenderer::clearFrame() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    if (clip_) {
        // A clear ignores the clip; only the part drawn again is cleared.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer_, &*clip_);
    } else {
        SDL_RenderClear(renderer_);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::settleClear(bool coversOpaquely) {
    if (!clearPending_ || openCanvas_ != 0)
        return;
    clearPending_ = false;
    if (!coversOpaquely)
        clearFrame();
}

void SdlRenderer::drawQuad(TextureId texture, const TexturedQuad& quad) {
    const auto canvas = canvases_.find(openCanvas_);
    if (canvas == canvases_.end()) {
        // Held to the frame's end, to know what a later opaque cover hides and, in a window
        // drawn in part, which part changed.
        frame_.push_back({texture, quad});
        return;
    }
    if (!display_->headless())
        canvas->second.draws.push_back({texture, quad});
    issue(texture, quad, display_->view());
}

bool SdlRenderer::coversWindow(TextureId texture, const TexturedQuad& quad,
                               const ViewTransform& view) {
    const std::optional<RectCopy> rect = rectCopyFor(quadVertices(quad, view));
    // Only an upright copy is sure to fill every pixel of its bounds.
    if (!rect || rect->degrees != 0 || rect->flip != SDL_FLIP_NONE)
        return false;
    const Size window = view.windowSize();
    const SDL_FRect& b = rect->bounds;
    if (b.x > 0 || b.y > 0 || b.x + b.w < window.width || b.y + b.h < window.height)
        return false;
    if (quad.opaque)
        return true;
    if (quad.color.a != 255)
        return false;
    if (texture == 0)
        return true;
    const auto found = textures_.find(texture);
    return found != textures_.end() && decode(found->second) && found->second.opaque;
}

std::size_t SdlRenderer::firstSeen(const std::vector<Draw>& draws, const ViewTransform& view,
                                   bool canvasesCover) {
    for (std::size_t i = draws.size(); i-- > 0;) {
        const Draw& draw = draws[i];
        if (draw.canvas ? canvasesCover && draw.opaque
                        : coversWindow(draw.texture, draw.quad, view))
            return i;
    }
    return 0;
}

void SdlRenderer::issueFrame() {
    const ViewTransform& view = display_->view();
    // Whatever lies under the last opaque cover of the window is never seen, nor decoded.
    for (std::size_t i = firstSeen(frame_, view, true); i < frame_.size(); ++i) {
        const Draw& draw = frame_[i];
        if (clip_ && !draw.canvas) {
            // Left out before SDL sees it: a GPU would still transform and clip every quad.
            const SDL_Rect reach = pixelsOf(draw, view);
            if (SDL_HasIntersection(&reach, &*clip_) != SDL_TRUE)
                continue;
        }
        if (!draw.canvas) {
            issue(draw.texture, draw.quad, view);
        } else if (const auto canvas = canvases_.find(draw.texture); canvas != canvases_.end()) {
            copyCanvas(canvas->second, draw.opaque);
        }
    }
}

TextureId SdlRenderer::createCanvas() {
    const TextureId id = nextId_++;
    canvases_.emplace(id, Canvas{});
    return id;
}

bool SdlRenderer::beginCanvas(TextureId id) {
    const auto found = canvases_.find(id);
    if (found == canvases_.end() || !frameOpen_ || openCanvas_ != 0)
        return false;
    Canvas& canvas = found->second;
    canvas.drawn = false;
    canvas.draws.clear();
    const Size output = display_->view().windowSize();
    const int width = static_cast<int>(output.width);
    const int height = static_cast<int>(output.height);
    if (!canvas.texture || canvas.width != width || canvas.height != height) {
        if (canvas.texture)
            SDL_DestroyTexture(canvas.texture);
        canvas.texture =
            SDL_CreateTexture(renderer_, kNativeFormat, SDL_TEXTUREACCESS_TARGET, width, height);
        canvas.width = width;
        canvas.height = height;
    }
    // Without a target the draws go to the frame, and the canvas stays undrawn.
    if (!canvas.texture || SDL_SetRenderTarget(renderer_, canvas.texture) != 0)
        return false;
    openCanvas_ = id;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    return true;
}

void SdlRenderer::endCanvas() {
    const auto found = canvases_.find(openCanvas_);
    openCanvas_ = 0;
    if (found == canvases_.end())
        return;
    SDL_SetRenderTarget(renderer_, nullptr);
    found->second.drawn = true;
    found->second.targetsLost = display_->targetsLost();
    canvasRedrawn_ = true;
}

bool SdlRenderer::isCanvasCurrent(TextureId id) const {
    const auto found = canvases_.find(id);
    if (found == canvases_.end() || !found->second.drawn)
        return false;
    const Canvas& canvas = found->second;
    const Size output = display_->view().windowSize();
    return canvas.width == static_cast<int>(output.width) &&
           canvas.height == static_cast<int>(output.height) &&
           canvas.targetsLost == display_->targetsLost();
}

void SdlRenderer::drawCanvas(TextureId id, bool opaque) {
    const auto found = canvases_.find(id);
    if (found == canvases_.end() || !found->second.drawn || openCanvas_ != 0)
        return;
    frame_.push_back({id, {}, true, opaque});
}

void SdlRenderer::copyCanvas(const Canvas& canvas, bool opaque) {
    // Between bars the copy covers the picture only; the bars are cleared as ever.
    settleClear(opaque && !display_->pictureClip());
    SDL_SetTextureBlendMode(canvas.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(canvas.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(canvas.texture, 255);
    SDL_RenderCopy(renderer_, canvas.texture, nullptr, nullptr);
}

bool SdlRenderer::pictureLost() {
    const Size size = display_->view().windowSize();
    // The kept pixels are those of the last frame unless the window changed size or lost them.
    const bool lost = !drawnOnce_ || canvasRedrawn_ || size != drawnAtSize_ ||
                      lostAtLastFrame_ != display_->picturesLost() ||
                      targetsLostAtLastFrame_ != display_->targetsLost();
    drawnOnce_ = true;
    drawnAtSize_ = size;
    lostAtLastFrame_ = display_->picturesLost();
    targetsLostAtLastFrame_ = display_->targetsLost();
    return lost;
}

void SdlRenderer::drawChangedPart() {
    const ViewTransform& view = display_->view();
    const std::optional<SDL_Rect> bars = display_->pictureClip();
    if (pictureLost()) {
        // A texture target starts unclipped: nothing may spill into the bars there either.
        SDL_RenderSetClipRect(renderer_, bars ? &*bars : nullptr);
        issueFrame();
        settleClear(false);
        return;
    }
    for (const SDL_Rect& changed : changedAreas(lastFrame_, frame_, view)) {
        SDL_Rect inside = changed;
        if (bars && SDL_IntersectRect(&changed, &*bars, &inside) != SDL_TRUE)
            continue;
        clip_ = inside;
        SDL_RenderSetClipRect(renderer_, &*clip_);
        // Each area is drawn as a frame of its own: cleared unless covered.
        clearPending_ = true;
        issueFrame();
        settleClear(false);
    }
    clearPending_ = false;
    if (clip_) {
        SDL_RenderSetClipRect(renderer_, bars ? &*bars : nullptr);
        clip_.reset();
    }
}

void SdlRenderer::drawThroughKeptTexture() {
    const Size size = display_->view().windowSize();
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    if (!keptTexture_ || keptWidth_ != width || keptHeight_ != height) {
        if (keptTexture_)
            SDL_DestroyTexture(keptTexture_);
        keptTexture_ =
            SDL_CreateTexture(renderer_, kNativeFormat, SDL_TEXTUREACCESS_TARGET, width, height);
        keptWidth_ = width;
        keptHeight_ = height;
        if (keptTexture_) {
            SDL_SetTextureBlendMode(keptTexture_, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(keptTexture_, SDL_ScaleModeNearest);
        }
    }
    if (!keptTexture_ || SDL_SetRenderTarget(renderer_, keptTexture_) != 0) {
        // No texture to keep it in: every frame is drawn whole, straight to the window.
        drawnOnce_ = false;
        issueFrame();
        settleClear(false);
        return;
    }
    drawChangedPart();
    SDL_SetRenderTarget(renderer_, nullptr);
    // The copy brings the bars' black too, so the window's clip is lifted for it.
    const std::optional<SDL_Rect> bars = display_->pictureClip();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, keptTexture_, nullptr, nullptr);
    SDL_RenderSetClipRect(renderer_, bars ? &*bars : nullptr);
}

void SdlRenderer::issue(TextureId texture, const TexturedQuad& quad, const ViewTransform& view) {
    const Image* image = nullptr;
    if (texture != 0) {
        const auto found = textures_.find(texture);
        if (found == textures_.end() || !decode(found->second))
            return;
        image = &found->second;
    }
    auto vertices = quadVertices(quad, view);
    if (const std::optional<RectCopy> rect = rectCopyFor(vertices)) {
        settleClear(coversWindow(texture, quad, view));
        if (image) {
            copy(texture, *image, quad, *rect);
        } else {
            fill(quad, rect->bounds);
        }
        return;
    }
    settleClear(false);
    // A copy without blending would be masked in three passes: those stay triangles.
    if (image && turnedCopies_ && !quad.opaque) {
        if (const std::optional<TurnedCopy> turned =
                turnedCopyFor(vertices, image->width, image->height)) {
            copyTurned(texture, *image, quad, *turned);
            return;
        }
    }
    // Blending follows the texture's mode for textured quads and the renderer's for solid ones.
    const bool opaque = quad.opaque || (image && image->opaque && quad.color.a == 255);
    const SDL_BlendMode mode = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (image) {
        // The tint travels in the vertices here.
        SDL_SetTextureColorMod(image->texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(image->texture, 255);
        SDL_SetTextureBlendMode(image->texture, mode);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    // Kept for quads that reach here upright after all (degenerate texture coordinates): a
    // hundredth of a pixel stops SDL from copying them as mirrored rectangles.
    if (isQuarterTurned(vertices))
        vertices[3].position.x += 0.01f;
    SDL_RenderGeometry(renderer_, image ? image->texture : nullptr, vertices.data(), 4,
                       kQuadIndices.data(), 6);
}

SDL_Texture* SdlRenderer::scaledCopy(TextureId id, const Image& image, const SDL_Rect& source,
                                     const RectCopy& rect) {
    if (!software_)
        return image.texture;
    if (targetsLost_ != display_->targetsLost()) {
        transformed_.clear();
        targetsLost_ = display_->targetsLost();
    }
    SDL_Texture* ready = transformed_.get(id, image.texture, source, rect);
    return ready != nullptr ? ready : image.texture;
}

void SdlRenderer::copy(TextureId id, const Image& image, const TexturedQuad& quad,
                       const RectCopy& rect) {
    const SDL_Rect source = sourcePixels(rect, image.width, image.height);
    SDL_Texture* texture = scaledCopy(id, image, source, rect);
    SDL_Texture* ready = texture != image.texture ? texture : nullptr;
    const Color4B& tint = quad.color;
    // Opaque pictures at full opacity skip blending, several times cheaper in software.
    const bool opaque = quad.opaque || (image.opaque && tint.a == 255);
    SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    if (ready != nullptr) {
        SDL_RenderCopyF(renderer_, ready, nullptr, &rect.bounds);
    } else if (rect.degrees == 0 && rect.flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer_, image.texture, &source, &rect.destination);
    } else {
        SDL_RenderCopyExF(renderer_, image.texture, &source, &rect.destination, rect.degrees,
                          nullptr, rect.flip);
    }
}

void SdlRenderer::copyTurned(TextureId id, const Image& image, const TexturedQuad& quad,
                             const TurnedCopy& turned) {
    // Scaled upright once and kept, so each frame only turns it.
    const SDL_Rect& at = turned.destination;
    RectCopy upright;
    upright.destination =
        upright.bounds = {0, 0, static_cast<float>(at.w), static_cast<float>(at.h)};
    upright.left = turned.left;
    upright.top = turned.top;
    upright.right = turned.right;
    upright.bottom = turned.bottom;
    SDL_Rect source = sourcePixels(upright, image.width, image.height);
    SDL_Texture* texture = scaledCopy(id, image, source, upright);
    SDL_Rect* part = texture == image.texture ? &source : nullptr;
    const Color4B& tint = quad.color;
    // Blended even when the picture is opaque, which is the same for its pixels: without
    // blending SDL would mask out the transparent ones around the turned picture in three
    // passes.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    const SDL_FRect place{static_cast<float>(at.x), static_cast<float>(at.y),
                          static_cast<float>(at.w), static_cast<float>(at.h)};
    SDL_RenderCopyExF(renderer_, texture, part, &place, turned.degrees, &turned.centre,
                      turned.flip);
}

void SdlRenderer::fill(const TexturedQuad& quad, const SDL_FRect& rect) {
    const Color4B& c = quad.color;
    SDL_SetRenderDrawBlendMode(
        renderer_, quad.opaque || c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &rect);
}

void SdlRenderer::endFrame() {
    if (openCanvas_ != 0)
        endCanvas();
    switch (kept_) {
        case Kept::Nowhere:
            issueFrame();
            break;
        case Kept::InWindow:
            drawChangedPart();
            break;
        case Kept::InTexture:
            drawThroughKeptTexture();
            break;
    }
    settleClear(false);
    SDL_RenderPresent(renderer_);
    transformed_.frameDone();
    lastFrame_.swap(frame_);
    frameOpen_ = false;
}

SDL_Surface* SdlRenderer::redrawAtDesignSize() {
    const Size design = ViewTransform::kDesignSize;
    const int width = static_cast<int>(design.width);
    const int height = static_cast<int>(design.height);
    SDL_Texture* target =
        SDL_CreateTexture(renderer_, kNativeFormat, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!target)
        return nullptr;
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kNativeFormat);
    bool ok = pixels && SDL_SetRenderTarget(renderer_, target) == 0;
    if (ok) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        const ViewTransform designView(design);
        // A canvas covers the window, which need not be the design's box: only quads count.
        for (std::size_t i = firstSeen(lastFrame_, designView, false); i < lastFrame_.size(); ++i) {
            const Draw& draw = lastFrame_[i];
            if (!draw.canvas) {
                issue(draw.texture, draw.quad, designView);
                continue;
            }
            const auto canvas = canvases_.find(draw.texture);
            if (canvas == canvases_.end())
                continue;
            for (const Draw& inner : canvas->second.draws)
                issue(inner.texture, inner.quad, designView);
        }
        ok = SDL_RenderReadPixels(renderer_, nullptr, kNativeFormat, pixels->pixels,
                                  pixels->pitch) == 0;
        SDL_SetRenderTarget(renderer_, nullptr);
    }
    SDL_DestroyTexture(target);
    if (!ok && pixels) {
        SDL_FreeSurface(pixels);
        pixels = nullptr;
    }
    return pixels;
}

bool SdlRenderer::saveScreenshot(const std::string& path) {
    // Mid-frame the picture would be half drawn.
    if (frameOpen_)
        return false;
    if (display_->headless())
        return writePng(display_->surface(), path);
    SDL_Surface* pixels = redrawAtDesignSize();
    if (!pixels)
        return false;
    const bool saved = writePng(pixels, path);
    SDL_FreeSurface(pixels);
    return saved;
}

}  // namespace lark
