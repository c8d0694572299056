// Scripts played by the desktop glue reach the game's listeners as a player's input would,
// and a run never outlasts its frame limit.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backends/null/NullBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/glue/Desktop.h"
#include "engine/services/EventLog.h"
#include "engine/ui/MessageBox.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace lark;

/// An app whose one scene writes down every key and touch it hears.
class ListeningApp : public Application {
  public:
    std::vector<std::string> keys;
    std::vector<std::string> touches;
    /// Message boxes shown over the scene at launch.
    int boxes = 0;

    bool applicationDidFinishLaunching() override {
        auto* scene = Scene::create();
        scene->setContentSize({720, 1136});
        auto* dispatcher = Director::getInstance()->getEventDispatcher();
        auto* keyboard = EventListenerKeyboard::create();
        keyboard->onKeyPressed = [this](KeyCode key, Event* event) {
            noteKey("pressed", key, *event);
        };
        keyboard->onKeyReleased = [this](KeyCode key, Event* event) {
            noteKey("released", key, *event);
        };
        dispatcher->addEventListenerWithSceneGraphPriority(keyboard, scene);
        auto* touch = EventListenerTouchOneByOne::create();
        touch->onTouchBegan = [this](Touch* t, Event*) {
            noteTouch("began", *t);
            return true;
        };
        touch->onTouchMoved = [this](Touch* t, Event*) { noteTouch("moved", *t); };
        touch->onTouchEnded = [this](Touch* t, Event*) { noteTouch("ended", *t); };
        dispatcher->addEventListenerWithSceneGraphPriority(touch, scene);
        Director::getInstance()->runWithScene(scene);
        for (int i = 0; i < boxes; ++i)
            showMessageBox("box " + std::to_string(i + 1), "T");
        return true;
    }

  private:
    void noteKey(const char* what, KeyCode key, const Event& event) {
        const KeyMods mods = event.getKeyMods();
        std::ostringstream out;
        out << what << (key == KeyCode::Z ? " Z" : " other") << (mods.shift ? " shift" : "")
            << (mods.ctrl ? " ctrl" : "") << (mods.alt ? " alt" : "");
        keys.push_back(out.str());
    }
    void noteTouch(const char* what, const Touch& t) {
        static const char* const kButtons[] = {"primary", "secondary", "wheel"};
        std::ostringstream out;
        out << what << " " << kButtons[static_cast<int>(t.getButton())] << " (" << t.getLocation().x
            << "," << t.getLocation().y << ")";
        if (t.getButton() == PointerButton::Wheel)
            out << " " << t.getWheelSteps();
        touches.push_back(out.str());
    }
};

class DesktopScriptTest : public testing::Test {
  protected:
    // A run sends the event log to its file; the tests after this one read it in memory.
    void TearDown() override { EventLog::getInstance().setKeepInMemory(true); }

    /// Prepares a headless run of `script` with these extra options; the exit code of a
    /// refused script, or 0 with the run played through `app`. `frames` is the director's
    /// count at the end.
    int play(const std::string& script, std::vector<std::string> extra, ListeningApp& app,
             std::uint64_t* frames = nullptr) {
        const auto path = dir_.path() / "script.txt";
        larktest::writeTextFile(path, script);
        std::vector<std::string> args = {"--headless", "--data-dir", dir_.path().string(),
                                         "--script", path.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        DesktopOptions options;
        std::string error;
        EXPECT_TRUE(parseDesktopOptions(args, options, error)) << error;
        DesktopRunner runner(options, makeNullBackend());
        if (const int refused = runner.prepare(); refused != 0)
            return refused;
        const int code = runner.run(app);
        if (frames != nullptr)
            *frames = Director::getInstance()->getTotalFrames();
        return code;
    }

    larktest::TempDir dir_;
};

TEST_F(DesktopScriptTest, KeysRightClicksAndWheelTurnsReachTheListeners) {
    ListeningApp app;
    ASSERT_EQ(play("frames 1\nkey ctrl+shift+z\nrtap 100 200\nwheel 300 400 -1.5\nkey Alt+Tab\n",
                   {}, app),
              0);
    EXPECT_EQ(app.keys, (std::vector<std::string>{"pressed Z shift ctrl", "released Z shift ctrl",
                                                  "pressed other alt", "released other alt"}));
    EXPECT_EQ(app.touches, (std::vector<std::string>{
                               "began secondary (100,200)", "ended secondary (100,200)",
                               "began wheel (300,400) -1.5", "ended wheel (300,400) -1.5"}));
}

// Return, space and escape each close a box as its button does, with no `ok`; the scene
// hears a key only once every box is gone.
TEST_F(DesktopScriptTest, ReturnSpaceAndEscapeCloseMessageBoxesAndNeverReachTheScene) {
    ListeningApp app;
    app.boxes = 3;
    ASSERT_EQ(play("frames 1\nkey return\nkey space\nkey escape\nkey z\n", {}, app), 0);
    EXPECT_EQ(app.keys, (std::vector<std::string>{"pressed Z", "released Z"}));
}

// A drag of many steps went on injecting its moves long after the frame limit ended the run.
TEST_F(DesktopScriptTest, ALongDragStopsAtTheFrameLimit) {
    ListeningApp app;
    std::uint64_t frames = 0;
    ASSERT_EQ(play("frames 1\ndrag 10 10 500 500 100000\n", {"--frames", "6"}, app, &frames), 0);
    EXPECT_EQ(frames, 6u);
    const auto moves = std::count_if(app.touches.begin(), app.touches.end(),
                                     [](const std::string& t) { return t.starts_with("moved"); });
    EXPECT_LE(moves, 6);
}

TEST_F(DesktopScriptTest, ALongWaitRunsToTheFrameLimit) {
    ListeningApp app;
    std::uint64_t frames = 0;
    ASSERT_EQ(play("wait 86400\nkey z\n", {"--frames", "30"}, app, &frames), 0);
    EXPECT_EQ(frames, 30u);
    EXPECT_TRUE(app.keys.empty());  // the run ended inside the wait
}

TEST_F(DesktopScriptTest, ScriptsThatCouldNotRunAreRefusedBeforeTheGameStarts) {
    for (const char* script : {"wait 1e30\n", "drag 1 2 3 4 2000000000\n", "key ctrl+f13\n"}) {
        ListeningApp app;
        EXPECT_EQ(play(script, {"--frames", "10"}, app), 2) << script;
        EXPECT_TRUE(app.touches.empty()) << script;
    }
}

}  // namespace
