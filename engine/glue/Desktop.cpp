#include "engine/glue/Desktop.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/glue/SceneDump.h"
#include "engine/services/Audio.h"
#include "engine/services/EventLog.h"
#include "engine/services/FileUtils.h"
#include "engine/services/FrameCalendar.h"
#include "engine/services/HostCalls.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Log.h"
#include "engine/ui/MessageBox.h"

namespace lark {

namespace {

/// A seed that differs from run to run.
std::uint32_t seedFromClock() {
    const auto ticks =
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    return static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
}

constexpr int kScriptTouchId = kLeftButtonTouchId;
constexpr int kBoxTouchId = 99;
// More frames than any run lasts (over a year at 60 a second), and within what a long holds.
constexpr double kMostFrames = std::numeric_limits<int>::max();

/// The frames `seconds` last at this frame interval, rounded.
long framesFor(double seconds, double interval) {
    const double count = interval > 0 ? std::max(0.0, seconds) / interval : 0;
    return static_cast<long>(std::min(std::round(count), kMostFrames));
}

}  // namespace

DesktopRunner::DesktopRunner(DesktopOptions options, std::unique_ptr<Backend> backend)
    : options_(std::move(options)), backend_(std::move(backend)), virtualTime_(options_.headless) {}

DesktopRunner::~DesktopRunner() {
    // What the host delivered last runs first; the store then gets a last chance at writes
    // an earlier flush could not save, waiting for a lock this time, while the engine stands
    // for the work it kept (a settlement shows its boxes).
    KeyValueStore& store = KeyValueStore::getInstance();
    if (Director::hasInstance())
        Director::getInstance()->runPostedTasks();
    if (!store.isSaved() && (store.isOpen() || store.isInUse()) && !store.flushWaiting())
        log("store", "some progress could not be saved before the end");
    // Anything posted since lands with a plain flush; kept work never outlives the engine.
    Director::destroyInstance();
    Audio::getInstance().setDevice(nullptr);
    if (!store.isSaved() && store.isOpen())
        store.flush();
    store.close();
    store.setClock(nullptr);
    EventLog::getInstance().close();
}

void DesktopRunner::setScriptHandler(const std::string& command, ScriptHandler handler) {
    handlers_[command] = std::move(handler);
}

int DesktopRunner::prepare() {
    if (!options_.scriptPath.empty()) {
        const auto text = FileUtils::readWholeFile(options_.scriptPath);
        if (!text) {
            std::fprintf(stderr, "larkspan: cannot read the script %s\n",
                         options_.scriptPath.c_str());
            return 2;
        }
        std::string error;
        script_ = parseScript(*text, error);
        if (!script_) {
            std::fprintf(stderr, "larkspan: %s: line %s\n", options_.scriptPath.c_str(),
                         error.c_str());
            return 2;
        }
    }
    EventLog::getInstance().setKeepInMemory(false);
    if (!options_.eventsPath.empty() && !EventLog::getInstance().open(options_.eventsPath)) {
        std::fprintf(stderr, "larkspan: cannot write the event log %s\n",
                     options_.eventsPath.c_str());
        return 1;
    }
    if (!options_.assetsDir.empty())
        FileUtils::getInstance().setAssetRoot(options_.assetsDir);
    // Where the pictures come from tells an installed game from one run in its build tree.
    EventLog::getInstance().write("assets", {{"dir", FileUtils::getInstance().assetRoot()}});
    const std::string dataDir =
        options_.dataDir.empty() ? KeyValueStore::defaultDataDir() : options_.dataDir;
    if (dataDir.empty()) {
        std::fprintf(stderr,
                     "larkspan: no folder to keep the game in: set HOME or "
                     "XDG_DATA_HOME to an absolute path, or give --data-dir\n");
        return 1;
    }
    // Headless, the store's later tries follow the frames' virtual time.
    if (virtualTime_)
        KeyValueStore::getInstance().setClock(&virtualClock_);
    KeyValueStore::getInstance().open(dataDir);
    bindHostCallsToThisThread();
    auto* director = Director::getInstance();
    // Seeded from the clock unless given; the seed is logged so any run can be repeated.
    const std::uint32_t seed = options_.seedGiven ? options_.seed : seedFromClock();
    director->getRandom().seed(seed);
    EventLog::getInstance().write("seed", {{"value", static_cast<std::int64_t>(seed)}});
    director->setRenderer(backend_->renderer.get());
    Audio::getInstance().setDevice(backend_->audio.get());
    if (virtualTime_)
        director->setClock(&virtualClock_);
    if (options_.now) {
        director->setCalendar(std::make_unique<FrameCalendar>(
            *options_.now, virtualTime_ ? &virtualClock_ : nullptr));
    }
    return 0;
}

bool DesktopRunner::frameLimitReached() const {
    return options_.frames >= 0 && framesRun_ >= options_.frames;
}

void DesktopRunner::frame() {
    auto* director = Director::getInstance();
    std::vector<InputEvent> events;
    backend_->window->pollEvents(events);
    for (const InputEvent& event : events)
        director->handleInput(event);
    if (virtualTime_) {
        virtualClock_.advance(director->getAnimationInterval());
    } else if (!pacedByCaller_ && (!backend_->window->pacedByDisplay() || !lastFramePresented_)) {
        // Sleep to the next frame boundary instead of spinning; a frame that presented
        // nothing was not held back by the display either.
        const double now = SteadyClock().now();
        if (nextFrameAt_ > now) {
            std::this_thread::sleep_for(std::chrono::duration<double>(nextFrameAt_ - now));
        }
        nextFrameAt_ = std::max(now, nextFrameAt_) + director->getAnimationInterval();
    }
    lastFramePresented_ = director->drawFrame();
    ++framesRun_;
}

void DesktopRunner::injectTouch(int kind, float x, float y, int id, PointerButton button) {
    InputEvent event;
    event.kind = static_cast<InputEvent::Kind>(kind);
    event.touchId = id;
    event.position = {x, y};
    event.button = button;
    Director::getInstance()->handleInput(event);
}

void DesktopRunner::injectWheel(float x, float y, float steps) {
    InputEvent event;
    event.kind = InputEvent::Kind::Wheel;
    event.touchId = kWheelTouchId;
    event.button = PointerButton::Wheel;
    event.position = {x, y};
    event.wheelSteps = steps;
    Director::getInstance()->handleInput(event);
}

void DesktopRunner::injectKey(KeyCode key, KeyMods mods) {
    for (const auto kind : {InputEvent::Kind::KeyDown, InputEvent::Kind::KeyUp}) {
        InputEvent event;
        event.kind = kind;
        event.key = key;
        event.mods = mods;
        Director::getInstance()->handleInput(event);
    }
}

bool DesktopRunner::runCommand(const ScriptCommand& c) {
    using Kind = InputEvent::Kind;
    auto* director = Director::getInstance();
    // Coordinates and times as the engine takes them; whole numbers are read exactly below.
    std::vector<float> n;
    for (const double number : c.numbers)
        n.push_back(static_cast<float>(number));
    // Every loop below stops where the run does: at the frame limit or the app's end.
    const auto running = [this] {
        return !frameLimitReached() && !Director::getInstance()->isEnded();
    };
    const auto frames = [this, &running](long count) {
        for (long i = 0; i < count && running(); ++i)
            frame();
    };
    if (c.name == "wait") {
        frames(framesFor(c.numbers[0], director->getAnimationInterval()));
    } else if (c.name == "frames") {
        frames(static_cast<long>(std::max(0.0, c.numbers[0])));
    } else if (c.name == "tap") {
        injectTouch(static_cast<int>(Kind::TouchDown), n[0], n[1], kScriptTouchId);
        frames(1);
        injectTouch(static_cast<int>(Kind::TouchUp), n[0], n[1], kScriptTouchId);
        frames(1);
    } else if (c.name == "rtap") {
        for (const Kind kind : {Kind::TouchDown, Kind::TouchUp}) {
            injectTouch(static_cast<int>(kind), n[0], n[1], kRightButtonTouchId,
                        PointerButton::Secondary);
            frames(1);
        }
    } else if (c.name == "wheel") {
        injectWheel(n[0], n[1], n[2]);
        frames(1);
    } else if (c.name == "key" || c.name == "back") {
        injectKey(c.name == "key" ? c.key : KeyCode::Back, c.mods);
        frames(1);
    } else if (c.name == "down" || c.name == "move" || c.name == "up") {
        const Kind kind = c.name == "down"   ? Kind::TouchDown
                          : c.name == "move" ? Kind::TouchMove
                                             : Kind::TouchUp;
        injectTouch(static_cast<int>(kind), n[0], n[1], kScriptTouchId);
        frames(1);
    } else if (c.name == "press") {
        // A tap where the picture is shown, as a player finds a button by its look.
        if (const auto at = findPictureCentre(director->getRunningScene(), c.rest)) {
            injectTouch(static_cast<int>(Kind::TouchDown), at->x, at->y, kScriptTouchId);
            frames(1);
            injectTouch(static_cast<int>(Kind::TouchUp), at->x, at->y, kScriptTouchId);
        } else {
            log("script", "line " + std::to_string(c.line) + ": nothing shows " + c.rest);
        }
        frames(1);
    } else if (c.name == "cancel") {
        injectTouch(static_cast<int>(Kind::TouchCancel), 0, 0, kScriptTouchId);
        frames(1);
    } else if (c.name == "drag") {
        const int steps = n.size() > 4 ? std::max(1, static_cast<int>(c.numbers[4])) : 10;
        injectTouch(static_cast<int>(Kind::TouchDown), n[0], n[1], kScriptTouchId);
        frames(1);
        for (int i = 1; i <= steps && running(); ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            injectTouch(static_cast<int>(Kind::TouchMove), n[0] + (n[2] - n[0]) * t,
                        n[1] + (n[3] - n[1]) * t, kScriptTouchId);
            frames(1);
        }
        injectTouch(static_cast<int>(Kind::TouchUp), n[2], n[3], kScriptTouchId);
        frames(1);
    } else if (c.name == "ok") {
        const MessageBox* box = messageBoxes().current();
        if (box == nullptr) {
            log("script", "line " + std::to_string(c.line) + ": no message box to close");
        } else {
            const Vec2 at = box->getButtonCenter();
            injectTouch(static_cast<int>(Kind::TouchDown), at.x, at.y, kBoxTouchId);
            injectTouch(static_cast<int>(Kind::TouchUp), at.x, at.y, kBoxTouchId);
        }
        frames(1);
    } else if (c.name == "background") {
        app_->applicationDidEnterBackground();
    } else if (c.name == "foreground") {
        app_->applicationWillEnterForeground();
    } else if (c.name == "dump") {
        std::ofstream out(c.rest);
        out << dumpSceneJson(director->getRunningScene(), messageBoxes().current()) << "\n";
        if (!out)
            log("script", "cannot write " + c.rest);
    } else if (c.name == "shot") {
        if (!backend_->renderer->saveScreenshot(c.rest)) {
            log("script", "cannot write a screenshot to " + c.rest + " with this renderer");
        }
    } else if (c.name == "quit") {
        director->end();
    } else if (const auto it = handlers_.find(c.name); it != handlers_.end()) {
        it->second(c);
        frames(1);
    } else {
        log("script",
            "line " + std::to_string(c.line) + ": '" + c.name + "' needs the host; skipped");
    }
    return !director->isEnded() && !frameLimitReached();
}

int DesktopRunner::run(Application& app) {
    start(app);
    if (!script_ || !options_.headless) {
        while (step()) {
        }
    }
    return finish();
}

void DesktopRunner::start(Application& app) {
    app_ = &app;
    app.initGLContextAttrs();
    app.applicationDidFinishLaunching();
    if (script_) {
        for (const ScriptCommand& command : script_->commands) {
            if (!runCommand(command))
                break;
        }
    }
}

bool DesktopRunner::step() {
    // Without a script a headless run lasts its frame limit (one frame by default); a window
    // runs until it is closed or the limit is reached.
    const long limit = options_.headless && !script_ && options_.frames < 0 ? 1 : options_.frames;
    if (Director::getInstance()->isEnded() || (limit >= 0 && framesRun_ >= limit))
        return false;
    frame();
    return true;
}

int DesktopRunner::finish() {
    if (!options_.screenshotPath.empty() &&
        !backend_->renderer->saveScreenshot(options_.screenshotPath)) {
        std::fprintf(stderr, "larkspan: cannot write the screenshot %s\n",
                     options_.screenshotPath.c_str());
        return 1;
    }
    return 0;
}

}  // namespace lark
