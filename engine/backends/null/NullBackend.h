#pragma once

/// The null backend: no window and no sound. It records draws and audio calls for tests.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/BackendParts.h"

namespace lark {

/// Records each frame's quads; textures are sized from the PNG headers. A canvas keeps the
/// quads drawn into it; copying it onto a frame records one full-screen quad of the canvas.
class NullRenderer : public Renderer {
  public:
    struct Draw {
        TextureId texture;
        TexturedQuad quad;
    };
    TextureId loadTexture(const std::string& path, int* width, int* height) override;
    /// Text is measured with no font: CJK characters 1 em wide, others 0.6 em, lines 1.2 em
    /// apart; a text texture's path is "text:" and its lines as laid out.
    TextureId renderText(const std::string& text, const std::string& fontFile, float size,
                         Color3B color, const TextLayout& layout, int* width, int* height) override;
    TextExtent measureText(const std::string& text, const std::string& fontFile, float size,
                           const TextLayout& layout) override;
    void releaseTexture(TextureId texture) override;
    void beginFrame() override { current_.clear(); }
    void drawQuad(TextureId texture, const TexturedQuad& quad) override;
    void endFrame() override {
        last_.swap(current_);
        ++frames_;
    }
    bool saveScreenshot(const std::string& /*path*/) override { return false; }
    TextureId createCanvas() override;
    bool beginCanvas(TextureId canvas) override;
    void endCanvas() override { open_ = nullptr; }
    bool isCanvasCurrent(TextureId canvas) const override;
    void drawCanvas(TextureId canvas, bool opaque) override;

    /// Draws of the last finished frame, in drawing order.
    const std::vector<Draw>& lastFrame() const { return last_; }
    /// Draws in a canvas since it was last begun (empty for other ids).
    std::vector<Draw> canvasDraws(TextureId canvas) const;
    /// How often a canvas was drawn (begun) in all.
    int canvasRedraws() const { return canvasRedraws_; }
    /// Stands for the window changing size: every canvas stops being current.
    void resizeOutput() { ++outputSize_; }
    /// True when the texture is a canvas.
    bool isCanvas(TextureId texture) const { return canvases_.contains(texture); }
    /// The file behind a texture ("" for text or unknown ids).
    std::string pathOf(TextureId texture) const;
    int framesPresented() const { return frames_; }
    std::size_t liveTextures() const;

  private:
    struct Canvas {
        std::vector<Draw> draws;
        int drawnAtSize = -1;
    };
    std::vector<std::string> paths_{""};  // index = texture id; "" once released
    std::vector<Draw> current_, last_;
    std::map<TextureId, Canvas> canvases_;
    Canvas* open_ = nullptr;
    int frames_ = 0;
    int canvasRedraws_ = 0;
    int outputSize_ = 0;  // counts changes of the output's size
};

/// Records audio calls; plays nothing.
class NullAudio : public AudioDevice {
  public:
    bool playMusic(const std::string& path, bool /*loop*/) override {
        calls.push_back("playMusic " + path);
        return true;
    }
    void pauseMusic() override { calls.emplace_back("pauseMusic"); }
    void resumeMusic() override { calls.emplace_back("resumeMusic"); }
    void stopMusic() override { calls.emplace_back("stopMusic"); }
    void setMusicVolume(float volume) override { musicVolume = volume; }
    void setEffectsVolume(float volume) override { effectsVolume = volume; }
    bool playEffect(const std::string& path) override {
        calls.push_back("playEffect " + path);
        return true;
    }
    std::vector<std::string> calls;
    float musicVolume = 1;
    float effectsVolume = 1;
};

/// A window that never has input of its own; scripts and tests inject events.
class NullWindow : public Window {
  public:
    void pollEvents(std::vector<InputEvent>& /*out*/) override {}
    bool pacedByDisplay() const override { return false; }
};

std::unique_ptr<Backend> makeNullBackend();

}  // namespace lark
