#pragma once

/// The Renderer on an SDL_Renderer: PNG pictures through libpng, texts through SDL_ttf. Quads
/// whose edges run along the window's axes (upright, quarter-turned, mirrored) are rectangle
/// copies; other turned pictures are one turned copy on the software renderer, and two
/// triangles through SDL_RenderGeometry on a GPU or when skewed.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backends/Backend.h"
#include "engine/backends/sdl/FrameDamage.h"
#include "engine/backends/sdl/RectCopy.h"
#include "engine/backends/sdl/SdlDisplay.h"
#include "engine/backends/sdl/SdlFonts.h"
#include "engine/backends/sdl/TransformedCopies.h"
#include "engine/backends/sdl/TurnedCopy.h"

namespace lark {

/// Screenshots are always 720 x 1136. Headless, they are the offscreen surface itself. In a
/// window, the last finished frame is drawn again into a design-sized target texture and
/// read back, so a screenshot does not depend on the window size. Canvases are target
/// textures of the window's size. A frame is cleared only when its first draw does not
/// cover the window opaquely. A window's picture is kept between frames (in the window's
/// own pixels with the software renderer, else in a target texture copied to the window
/// each frame), so a frame draws again only the areas where its draws differ.
class SdlRenderer final : public Renderer {
  public:
    /// `pictureInTexture` keeps a window's picture in a texture even on the software renderer;
    /// `turnsAsTriangles` draws every picture turned off the axes as two triangles.
    explicit SdlRenderer(std::shared_ptr<SdlDisplay> display, bool pictureInTexture = false,
                         bool turnsAsTriangles = false);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    TextureId loadTexture(const std::string& path, int* width, int* height) override;
    TextureId renderText(const std::string& text, const std::string& fontFile, float size,
                         Color3B color, const TextLayout& layout, int* width, int* height) override;
    TextExtent measureText(const std::string& text, const std::string& fontFile, float size,
                           const TextLayout& layout) override;
    void releaseTexture(TextureId texture) override;
    void beginFrame() override;
    void drawQuad(TextureId texture, const TexturedQuad& quad) override;
    void endFrame() override;
    bool saveScreenshot(const std::string& path) override;
    TextureId createCanvas() override;
    bool beginCanvas(TextureId canvas) override;
    void endCanvas() override;
    bool isCanvasCurrent(TextureId canvas) const override;
    void drawCanvas(TextureId canvas, bool opaque) override;

    /// The text layer, for asking which system font a text gets.
    SdlFonts& fonts() { return fonts_; }

  private:
    // The copy of a canvas stands for the canvas's own draws.
    using Draw = FrameDraw;
    struct Canvas {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        bool drawn = false;
        // The display's count of lost render targets when it was drawn.
        std::uint64_t targetsLost = 0;
        std::vector<Draw> draws;  // kept only in a window, as the frame's
    };
    struct Image {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        // Every pixel fully opaque: drawn at full opacity it needs no blending.
        bool opaque = false;
        // The file still to decode at the first draw; empty once decoded or failed.
        std::string path;
    };
    TextureId adopt(SDL_Surface* surface, int* width, int* height);
    // Decodes a picture's pixels when first needed; false when it has none to draw.
    bool decode(Image& image);
    // Software only: decoded straight into a new texture's pixels; null on failure.
    SDL_Texture* decodeInPlace(const Image& image, bool* opaque);
    void issue(TextureId texture, const TexturedQuad& quad, const ViewTransform& view);
    // Issues the frame's draws from the last one that covers the window opaquely; with a
    // clip, only those that reach into it.
    void issueFrame();
    // True when the quad overwrites every pixel of the window (decoding it to know).
    bool coversWindow(TextureId texture, const TexturedQuad& quad, const ViewTransform& view);
    // The index of the last draw that covers the window opaquely, or 0.
    std::size_t firstSeen(const std::vector<Draw>& draws, const ViewTransform& view,
                          bool canvasesCover);
    void copy(TextureId id, const Image& image, const TexturedQuad& quad, const RectCopy& copy);
    // A picture turned off the axes, as one turned copy of its upright scaled copy.
    void copyTurned(TextureId id, const Image& image, const TexturedQuad& quad,
                    const TurnedCopy& turned);
    // The software renderer's kept copy of `source` at `rect`'s size and turn, or the image.
    SDL_Texture* scaledCopy(TextureId id, const Image& image, const SDL_Rect& source,
                            const RectCopy& rect);
    void fill(const TexturedQuad& quad, const SDL_FRect& rect);
    void copyCanvas(const Canvas& canvas, bool opaque);
    // Issues the frame's draws clipped to each area that changed since the last frame, onto
    // the kept picture (all of it after a resize or a lost picture).
    void drawChangedPart();
    // True when the kept picture may not show the last frame any more.
    bool pictureLost();
    // With a GPU: draws the changed part into the kept texture and copies that to the window.
    void drawThroughKeptTexture();
    // Clears the frame unless its first draw covers the window opaquely.
    void settleClear(bool coversOpaquely);
    void clearFrame();
    SDL_Surface* redrawAtDesignSize();

    std::shared_ptr<SdlDisplay> display_;
    SDL_Renderer* renderer_;
    SdlFonts fonts_;
    // Only a software renderer keeps scaled and turned copies ready.
    bool software_ = false;
    // Pictures turned off the axes go through one turned copy (software only).
    bool turnedCopies_ = false;
    // Where a window's picture is kept between frames, so each frame draws only what changed.
    enum class Kept { Nowhere, InWindow, InTexture };
    Kept kept_ = Kept::Nowhere;
    SDL_Texture* keptTexture_ = nullptr;
    int keptWidth_ = 0;
    int keptHeight_ = 0;
    bool drawnOnce_ = false;
    bool canvasRedrawn_ = false;
    Size drawnAtSize_;
    std::uint64_t lostAtLastFrame_ = 0;
    std::uint64_t targetsLostAtLastFrame_ = 0;
    std::optional<SDL_Rect> clip_;
    TransformedCopies transformed_;
    std::uint64_t targetsLost_ = 0;
    std::unordered_map<TextureId, Image> textures_;
    std::unordered_map<TextureId, Canvas> canvases_;
    TextureId nextId_ = 1;
    TextureId openCanvas_ = 0;
    bool frameOpen_ = false;
    bool clearPending_ = false;
    // The frame's draws, issued at its end; the last frame's are kept for screenshots in a
    // window (where the back buffer is gone once presented) and to find what changed.
    std::vector<Draw> frame_;
    std::vector<Draw> lastFrame_;
};

}  // namespace lark
