/*
 * Runs the engine under test control, with null devices, a virtual clock and throwaway folders.
 * The director, event log, audio, file lookup and store are shared by the whole process, so SetUp
 * resets or repoints them and TearDown lets go of them while the fixture's own clock and devices
 * still exist. Input helpers build one InputEvent and hand it to the director. The clock moves in
 * two places: runFrames advances it before each drawn frame, and advanceClockOnly moves it without
 * drawing.
 */
#include "tests/support/EngineTest.h"

#include <atomic>
#include <cmath>
#include <fstream>
#include <random>

#include <unistd.h>

#include "engine/glue/Desktop.h"
#include "engine/services/Audio.h"
#include "engine/services/FileUtils.h"
#include "engine/services/FrameCalendar.h"
#include "engine/services/KeyValueStore.h"

namespace larktest {

namespace fs = std::filesystem;

TempDir::TempDir() {
    // The counter keeps folders of one process apart, and the process id keeps test programs
    // running side by side apart.
    static std::atomic<int> counter{0};
    path_ = fs::temp_directory_path() /
            ("larkspan-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // Process ids are reused, so a run that was killed may have left a folder of this very name;
    // removing it first makes sure the new one starts empty.
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    // With an error code a failed removal is ignored; the throwing overload would end the program
    // from inside a destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void writePngHeader(const fs::path& path, int width, int height) {
    fs::create_directories(path.parent_path());
    // Width and height go in with the most significant byte first, so a width of 300 becomes 0, 0,
    // 1, 44. Nothing follows the height, so a real image decoder would refuse the file.
    const unsigned char header[24] = {0x89,
                                      'P',
                                      'N',
                                      'G',
                                      '\r',
                                      '\n',
                                      0x1a,
                                      '\n',
                                      0,
                                      0,
                                      0,
                                      13,
                                      'I',
                                      'H',
                                      'D',
                                      'R',
                                      static_cast<unsigned char>(width >> 24),
                                      static_cast<unsigned char>(width >> 16),
                                      static_cast<unsigned char>(width >> 8),
                                      static_cast<unsigned char>(width),
                                      static_cast<unsigned char>(height >> 24),
                                      static_cast<unsigned char>(height >> 16),
                                      static_cast<unsigned char>(height >> 8),
                                      static_cast<unsigned char>(height)};
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(header), 24);
}

void writeTextFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

void EngineTest::SetUp() {
    // The old director goes first, so that no scene of an earlier test runs on into this one.
    lark::Director::destroyInstance();
    lark::EventLog::getInstance().clear();
    lark::EventLog::getInstance().setFrame(0);
    lark::Audio::getInstance().reset();
    backend_ = lark::makeNullBackend();
    // The backend owns both devices. These are borrowed pointers to the concrete null types, good
    // only while backend_ lives, and the casts rely on makeNullBackend making exactly those types.
    nullRenderer_ = static_cast<lark::NullRenderer*>(backend_->renderer.get());
    nullAudio_ = static_cast<lark::NullAudio*>(backend_->audio.get());
    director().setRenderer(nullRenderer_);
    director().setClock(&clock_);
    lark::Audio::getInstance().setDevice(nullAudio_);
    lark::FileUtils::getInstance().setAssetRoot(assets().string());
    // The clock is set before the store opens, so the store has the test's time from the start.
    lark::KeyValueStore::getInstance().setClock(&clock_);
    lark::KeyValueStore::getInstance().open(dataDir().string());
}

void EngineTest::TearDown() {
    // googletest calls this before the fixture's members are destroyed, so the director goes while
    // the renderer and clock it was given are still there. The store must close before its
    // temporary folder is removed, and it must drop the clock pointer because the store object
    // outlives this fixture.
    lark::Director::destroyInstance();
    lark::Audio::getInstance().reset();
    lark::KeyValueStore::getInstance().close();
    lark::KeyValueStore::getInstance().setClock(nullptr);
}

void EngineTest::useAssetRoot(const fs::path& root) {
    lark::FileUtils::getInstance().setAssetRoot(root.string());
}

std::int64_t EngineTest::instantOf(const std::string& when) {
    lark::DesktopOptions options;
    std::string error;
    const bool parsed = lark::parseDesktopOptions({"--now", when}, options, error);
    // This can't be an ASSERT, which returns without a value and so doesn't compile here. After a
    // refused date the test is marked failed but runs on with instant 0.
    EXPECT_TRUE(parsed && options.now) << when << ": " << error;
    return options.now.value_or(0);
}

void EngineTest::setNow(const std::string& when) {
    director().setCalendar(std::make_unique<lark::FrameCalendar>(instantOf(when), &clock_));
}

void EngineTest::runFrames(int count) {
    for (int i = 0; i < count; ++i) {
        // Time moves before the drawing, so each frame, the first included, sees one interval gone
        // by. The interval is read anew each time, so a change made during one frame counts from
        // the next.
        clock_.advance(director().getAnimationInterval());
        director().drawFrame();
    }
}

void EngineTest::runSeconds(double seconds) {
    // Rounds to the nearest frame: 0.33 seconds is 19.8 frames and runs 20. The frames add up to
    // the asked time when the director's interval is 1/60 second.
    runFrames(static_cast<int>(std::lround(seconds * 60)));
}

void EngineTest::advanceClockOnly(double seconds) {
    clock_.advance(seconds);
}

void EngineTest::input(lark::InputEvent::Kind kind, float x, float y, int id,
                       lark::PointerButton button) {
    lark::InputEvent event;
    event.kind = kind;
    event.position = {x, y};
    event.touchId = id;
    event.button = button;
    director().handleInput(event);
}

void EngineTest::touchDown(float x, float y, int id) {
    input(lark::InputEvent::Kind::TouchDown, x, y, id);
}
void EngineTest::touchMove(float x, float y, int id) {
    input(lark::InputEvent::Kind::TouchMove, x, y, id);
}
void EngineTest::touchUp(float x, float y, int id) {
    input(lark::InputEvent::Kind::TouchUp, x, y, id);
}
void EngineTest::touchCancel(int id) {
    input(lark::InputEvent::Kind::TouchCancel, 0, 0, id);
}

void EngineTest::tap(float x, float y) {
    touchDown(x, y);
    // The frame between down and up lets code that works once per frame see the press before it
    // ends.
    runFrames(1);
    touchUp(x, y);
    runFrames(1);
}

void EngineTest::rightDown(float x, float y) {
    // Down and up must carry the same touch id to be read as one press; this id also keeps the
    // right button apart from touch 0.
    input(lark::InputEvent::Kind::TouchDown, x, y, lark::kRightButtonTouchId,
          lark::PointerButton::Secondary);
}
void EngineTest::rightUp(float x, float y) {
    input(lark::InputEvent::Kind::TouchUp, x, y, lark::kRightButtonTouchId,
          lark::PointerButton::Secondary);
}

void EngineTest::rightTap(float x, float y) {
    rightDown(x, y);
    runFrames(1);
    rightUp(x, y);
    runFrames(1);
}

void EngineTest::turnWheel(float x, float y, float steps) {
    lark::InputEvent event;
    event.kind = lark::InputEvent::Kind::Wheel;
    event.position = {x, y};
    event.touchId = lark::kWheelTouchId;
    event.button = lark::PointerButton::Wheel;
    event.wheelSteps = steps;
    director().handleInput(event);
    runFrames(1);
}

void EngineTest::pressBack() {
    pressKey(lark::KeyCode::Back);
}

void EngineTest::pressKey(lark::KeyCode key, lark::KeyMods mods) {
    // Both events go in with no frame between or after them, unlike a tap, so a test that needs a
    // drawn result must run frames itself.
    for (const auto kind : {lark::InputEvent::Kind::KeyDown, lark::InputEvent::Kind::KeyUp}) {
        lark::InputEvent event;
        event.kind = kind;
        event.key = key;
        event.mods = mods;
        director().handleInput(event);
    }
}

std::vector<lark::LogEvent> EngineTest::events(const std::string& type) const {
    return lark::EventLog::getInstance().eventsOfType(type);
}

void SceneTest::SetUp() {
    // The base set-up must come first, as it gives the director the renderer and clock that the
    // scene's first frame uses.
    EngineTest::SetUp();
    scene_ = lark::Scene::create();
    director().runWithScene(scene_);
    runFrames(1);
}

}  // namespace larktest
