#include "engine/backends/sdl/SdlRenderer.h"

#include <SDL_image.h>

#include "engine/backends/sdl/QuadVertices.h"

namespace lark {

namespace {

constexpr Uint32 kNativeFormat = SDL_PIXELFORMAT_ARGB8888;

void report(int* out, int value) {
    if (out)
        *out = value;
}

}  // namespace

SdlRenderer::SdlRenderer(std::shared_ptr<SdlDisplay> display)
    : display_(std::move(display)), renderer_(display_->renderer()) {}

SdlRenderer::~SdlRenderer() {
    for (auto& [id, texture] : textures_)
        SDL_DestroyTexture(texture);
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
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, native);
    report(width, native->w);
    report(height, native->h);
    SDL_FreeSurface(native);
    if (!texture) {
        report(width, 0);
        report(height, 0);
        return 0;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    const TextureId id = nextId_++;
    textures_.emplace(id, texture);
    return id;
}

TextureId SdlRenderer::loadTexture(const std::string& path, int* width, int* height) {
    return adopt(IMG_Load(path.c_str()), width, height);
}

TextureId SdlRenderer::renderText(const std::string& text, const std::string& fontFile, float size,
                                  Color3B color, int* width, int* height) {
    return adopt(fonts_.render(text, fontFile, size, color), width, height);
}

void SdlRenderer::releaseTexture(TextureId texture) {
    const auto found = textures_.find(texture);
    if (found == textures_.end())
        return;
    SDL_DestroyTexture(found->second);
    textures_.erase(found);
}

void SdlRenderer::beginFrame() {
    display_->refreshView();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    frame_.clear();
    frameOpen_ = true;
}

void SdlRenderer::drawQuad(TextureId texture, const TexturedQuad& quad) {
    if (!display_->headless())
        frame_.push_back({texture, quad});
    issue(texture, quad, display_->view());
}

void SdlRenderer::issue(TextureId texture, const TexturedQuad& quad, const ViewTransform& view) {
    SDL_Texture* sdlTexture = nullptr;
    if (texture != 0) {
        const auto found = textures_.find(texture);
        if (found == textures_.end())
            return;
        sdlTexture = found->second;
    }
    auto vertices = quadVertices(quad, view);
    // A hundredth of a pixel is enough to make it no longer an exact rectangle.
    if (isQuarterTurned(vertices))
        vertices[3].position.x += 0.01f;
    // Opaque backgrounds skip blending, which is several times cheaper in software.
    if (quad.opaque)
        setBlendMode(sdlTexture, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(renderer_, sdlTexture, vertices.data(), 4, kQuadIndices.data(), 6);
    if (quad.opaque)
        setBlendMode(sdlTexture, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::setBlendMode(SDL_Texture* texture, SDL_BlendMode mode) {
    // A textured quad blends by its texture's mode, a solid one by the renderer's.
    if (texture) {
        SDL_SetTextureBlendMode(texture, mode);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
}

void SdlRenderer::endFrame() {
    SDL_RenderPresent(renderer_);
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
        for (const Draw& draw : lastFrame_)
            issue(draw.texture, draw.quad, designView);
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
        return IMG_SavePNG(display_->surface(), path.c_str()) == 0;
    SDL_Surface* pixels = redrawAtDesignSize();
    if (!pixels)
        return false;
    const bool saved = IMG_SavePNG(pixels, path.c_str()) == 0;
    SDL_FreeSurface(pixels);
    return saved;
}

}  // namespace lark
