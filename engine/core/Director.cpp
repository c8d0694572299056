#include "engine/core/Director.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Overlay.h"
#include "engine/core/Scene.h"
#include "engine/core/Texture.h"
#include "engine/services/EventLog.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Log.h"
#include "engine/services/TaskQueue.h"

namespace lark {

namespace {
Director* g_director = nullptr;
// A long stall (debugger, suspended laptop) must not fire a burst of timers.
constexpr double kMaxFrameStep = 0.25;

// Counted over the whole process: what outlived a director must not match a renderer given
// to the next one.
std::uint64_t nextRendererGeneration() {
    static std::uint64_t counter = 0;
    return ++counter;
}
}  // namespace

Director* Director::getInstance() {
    if (g_director == nullptr)
        g_director = new Director();
    return g_director;
}

bool Director::hasInstance() {
    return g_director != nullptr;
}

void Director::destroyInstance() {
    if (g_director == nullptr)
        return;
    g_director->teardown();
    delete g_director;
    g_director = nullptr;
}

Director::Director()
    : textures_(std::make_unique<TextureCache>()), calendar_(std::make_unique<Calendar>()) {}

Director::~Director() = default;

void Director::teardown() {
    // Work posted for this run (a credit the host delivered) runs before the engine goes
    // down, never in a later run and never not at all.
    runPostedTasks();
    mainThreadTasks().clear();
    dispatcher_.cancelAllTouches();
    if (overlay_ != nullptr)
        overlay_->clear();
    for (Scene** scene : {&running_, &next_}) {
        if (*scene == nullptr)
            continue;
        if ((*scene)->isRunning())
            (*scene)->onExit();
        (*scene)->cleanup();
        (*scene)->release();
        *scene = nullptr;
    }
    if (view_ != nullptr)
        view_->release();
    view_ = nullptr;
    AutoreleasePool::getInstance().drain();
    scheduler_.releaseRemoved();
    AutoreleasePool::getInstance().drain();
    textures_->removeAll();
}

void Director::setOpenGLView(GLView* view) {
    if (view == view_)
        return;
    if (view != nullptr)
        view->retain();
    if (view_ != nullptr)
        view_->release();
    view_ = view;
}

Size Director::getVisibleSize() const {
    return view_ != nullptr ? view_->getVisibleSize() : Size{720, 1136};
}

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0)
        interval_ = seconds;
}

void Director::setCalendar(std::unique_ptr<Calendar> calendar) {
    if (calendar)
        calendar_ = std::move(calendar);
}

void Director::setOverlay(std::unique_ptr<Overlay> overlay) {
    if (overlay_ != nullptr)
        overlay_->clear();
    overlay_ = std::move(overlay);
    notePictureChanged();
}

void Director::setRenderer(Renderer* renderer) {
    renderer_ = renderer;
    rendererGeneration_ = nextRendererGeneration();
    notePictureChanged();
}

void Director::releaseTexture(TextureId texture, std::uint64_t generation) {
    if (texture != 0 && renderer_ != nullptr && generation == rendererGeneration_)
        renderer_->releaseTexture(texture);
}

void Director::setClock(const Clock* clock) {
    clock_ = clock != nullptr ? clock : &steadyClock_;
    lastTime_ = -1;
}

void Director::runWithScene(Scene* scene) {
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (scene == nullptr || scene == next_)
        return;
    // The first way out asked for in a frame is the one taken: a later request comes from a
    // screen that is already leaving (a second tap, Back in the same frame).
    if (next_ != nullptr) {
        log("director", "a scene change is already waiting for the next frame; ignored");
        // Its actions and timers, started while it was built, would hold it for good.
        scene->cleanup();
        return;
    }
    scene->retain();
    next_ = scene;
}

void Director::startAnimation() {
    animating_ = true;
    lastTime_ = -1;        // the time spent stopped is not played back
    notePictureChanged();  // the window may have lost its picture meanwhile
}

void Director::swapScene() {
    Scene* incoming = next_;
    next_ = nullptr;
    dispatcher_.cancelAllTouches();
    if (running_ != nullptr) {
        running_->onExit();
        running_->cleanup();
        running_->release();
    }
    running_ = incoming;
    notePictureChanged();
    running_->onEnter();
    const auto& children = running_->getChildren();
    const std::string name =
        children.empty() ? running_->getClassName() : children.back()->getClassName();
    EventLog::getInstance().write("scene", {{"name", name}});
}

void Director::runPostedTasks() {
    // Tasks may post more; a task that keeps posting itself must not hang the exit.
    constexpr int kMaxRounds = 64;
    for (int round = 0; round < kMaxRounds && mainThreadTasks().pendingCount() > 0; ++round)
        mainThreadTasks().runPending();
}

bool Director::drawFrame() {
    if (ended_)
        return false;
    if (!animating_) {
        // In the background nothing is drawn and no time passes, but what the host delivers
        // is still taken in, and the store still tries what a lock held back.
        mainThreadTasks().runPending();
        KeyValueStore::getInstance().retryWhenDue();
        AutoreleasePool::getInstance().drain();
        return false;
    }
    ++frames_;
    EventLog::getInstance().setFrame(frames_);
    const double now = clock_->now();
    const double dt = lastTime_ < 0 ? 0 : std::clamp(now - lastTime_, 0.0, kMaxFrameStep);
    lastTime_ = now;

    if (next_ != nullptr)
        swapScene();
    mainThreadTasks().runPending();
    KeyValueStore::getInstance().retryWhenDue();
    scheduler_.tick(dt);

    // A still picture is neither drawn nor presented again; everything above still ran.
    const bool draw = renderer_ != nullptr && (pictureChanges_ != presentedChanges_ ||
                                               rendererGeneration_ != presentedGeneration_);
    if (draw) {
        renderer_->beginFrame();
        if (running_ != nullptr)
            running_->visit(renderer_, {});
        if (overlay_ != nullptr)
            overlay_->visit(renderer_);
        renderer_->endFrame();
        // Taken after drawing: what changed while drawing (a label's first render) is drawn.
        presentedChanges_ = pictureChanges_;
        presentedGeneration_ = rendererGeneration_;
        ++presentedFrames_;
    }
    AutoreleasePool::getInstance().drain();
    return draw;
}

void Director::handleInput(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    const bool modal = overlay_ != nullptr && overlay_->isShowing();
    switch (event.kind) {
        case Kind::TouchDown:
        case Kind::Wheel:
            if (modal) {
                overlay_->handleTouch(event);
                return;
            }
            dispatcher_.dispatchTouch(event, running_);
            return;
        case Kind::TouchMove:
        case Kind::TouchUp:
        case Kind::TouchCancel:
            // A touch that began on the scene ends there even if the overlay opened meanwhile.
            if (overlay_ != nullptr && overlay_->handleTouch(event))
                return;
            dispatcher_.dispatchTouch(event, running_);
            return;
        case Kind::KeyDown:
        case Kind::KeyUp:
            if (overlay_ != nullptr && overlay_->handleKey(event.key, event.kind == Kind::KeyDown))
                return;
            dispatcher_.dispatchKey(event.key, event.kind == Kind::KeyDown, event.mods, running_);
            return;
        case Kind::FocusLost:
            dispatcher_.cancelAllTouches();
            return;
        case Kind::Exposed:
            notePictureChanged();
            return;
        case Kind::Quit:
            end();
            return;
    }
}

}  // namespace lark
