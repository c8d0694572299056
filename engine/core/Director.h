#pragma once

/// The director: runs one scene, owns the frame loop and the engine's shared parts.

#include <cstdint>
#include <memory>

#include "engine/backends/Backend.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/math/Geometry.h"
#include "engine/services/Clock.h"

namespace lark {

class GLView;
class Overlay;
class Scene;
class TextureCache;

class Director {
  public:
    static Director* getInstance();
    static bool hasInstance();
    /// Ends the running scene and frees every engine object (tests start afresh with it).
    static void destroyInstance();

    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return view_; }
    /// The design area under exact fit: 720 x 1136 unless the view says otherwise.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    void setDisplayStats(bool show) { displayStats_ = show; }
    bool isDisplayStats() const { return displayStats_; }
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return interval_; }

    /// The first scene; it starts running at the next frame (a replaceScene like any other).
    void runWithScene(Scene* scene);
    /// Swaps the running scene at the start of the next frame, never inside a handler. At most
    /// one change a frame: while one is waiting, later requests are ignored (and cleaned up).
    void replaceScene(Scene* scene);
    /// Whether a scene change waits for the next frame: ask before building a scene, so that
    /// one replaceScene would drop is never built.
    bool isSceneChangePending() const { return next_ != nullptr; }
    Scene* getRunningScene() const { return running_; }
    /// Asks the frame loop to end the app.
    void end() { ended_ = true; }
    bool isEnded() const { return ended_; }
    /// Stops frames (the app went to the background); the scene keeps its state.
    void stopAnimation() { animating_ = false; }
    void startAnimation();
    bool isAnimating() const { return animating_; }

    Scheduler* getScheduler() { return &scheduler_; }
    EventDispatcher* getEventDispatcher() { return &dispatcher_; }
    TextureCache& getTextureCache() { return *textures_; }
    /// What is drawn above the scene and takes its input while it shows; null for none.
    void setOverlay(std::unique_ptr<Overlay> overlay);
    Overlay* getOverlay() const { return overlay_.get(); }
    Random& getRandom() { return random_; }
    Calendar& getCalendar() { return *calendar_; }
    void setCalendar(std::unique_ptr<Calendar> calendar);

    /// Where frames are drawn; null draws nothing. Each renderer given starts a generation of
    /// its own, even at an address given before: a new renderer may sit where a freed one was.
    void setRenderer(Renderer* renderer);
    Renderer* getRenderer() const { return renderer_; }
    /// The generation of the renderer given last; 0 before any. Never the same for two
    /// renderers of one process, so what a renderer made remembers it, not the address.
    std::uint64_t getRendererGeneration() const { return rendererGeneration_; }
    /// Releases a texture made in `generation` while that renderer is still the one given; a
    /// texture of an earlier renderer is left alone, as that renderer may be gone.
    void releaseTexture(TextureId texture, std::uint64_t generation);
    /// The clock frames are measured on (not owned); a steady clock by default.
    void setClock(const Clock* clock);

    /// Runs one frame: scene swap, the main thread's posted tasks, the store's later tries,
    /// timers and actions, then drawing and presenting when the picture may have changed,
    /// then the pool drain. Stopped (in the background), it only runs the posted tasks and
    /// the store's tries. Returns true when it presented a picture.
    bool drawFrame();
    /// Runs the main thread's posted tasks, and those they post, until none is left.
    void runPostedTasks();
    /// The picture may differ from the last one presented: the next frame draws. Nodes,
    /// textures, labels and overlays call it when they change; the window when it is
    /// uncovered or resized.
    void notePictureChanged() { ++pictureChanges_; }
    /// Frames that drew and presented a picture.
    std::uint64_t getPresentedFrames() const { return presentedFrames_; }
    /// Delivers one input event: to the overlay while it shows, else to the scene.
    void handleInput(const InputEvent& event);
    std::uint64_t getTotalFrames() const { return frames_; }

  private:
    Director();
    ~Director();
    void swapScene();
    void teardown();

    Scheduler scheduler_;
    EventDispatcher dispatcher_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<Overlay> overlay_;
    Random random_;
    std::unique_ptr<Calendar> calendar_;
    SteadyClock steadyClock_;
    const Clock* clock_ = &steadyClock_;
    Renderer* renderer_ = nullptr;
    std::uint64_t rendererGeneration_ = 0;
    GLView* view_ = nullptr;
    Scene* running_ = nullptr;
    Scene* next_ = nullptr;
    double interval_ = 1.0 / 60;
    double lastTime_ = -1;
    std::uint64_t frames_ = 0;
    std::uint64_t presentedFrames_ = 0;
    // Counts changes to the picture; the frame draws when it moved since the last present.
    std::uint64_t pictureChanges_ = 1;  // the first frame always draws
    std::uint64_t presentedChanges_ = 0;
    std::uint64_t presentedGeneration_ = 0;
    bool displayStats_ = false;
    bool animating_ = true;
    bool ended_ = false;
};

}  // namespace lark
