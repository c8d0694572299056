// The game's start as the engine runs it: the application object picks the first scene.

#include "platform/GameApplication.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/EventLog.h"
#include "engine/services/KeyValueStore.h"
#include "game/record/GameData.h"
#include "tests/support/EngineTest.h"

namespace {

// Launches the application object itself, on the shipped assets and with the run fields reset, so
// that each test controls the stored values the launch finds.
class GameApplicationTest : public larktest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameData::getInstance()->resetRunFields();
        useAssetRoot(LARKSPAN_ASSET_DIR);
        lark::KeyValueStore::getInstance().setIntegerForKey("isTrainingAlready", 1);
    }
};

// What the volumes were set to, in order, up to the first music played.
std::vector<std::string> volumesBeforeTheMusic() {
    // Walks the log in order and stops at the first "play", so volumes set after the music began
    // are left out. If no music played it returns a text that no case expects, and the comparison
    // fails even when the volumes were right.
    std::vector<std::string> volumes;
    for (const lark::LogEvent& event : lark::EventLog::getInstance().events()) {
        if (event.type == "music" && event.text("op") == "play")
            return volumes;
        if (event.type == "volume")
            volumes.push_back(event.text("channel") + " " + event.text("value"));
    }
    return {"no music played"};
}

// Covers both ways in, a stage named by argument and the title, with the two switches set apart
// from each other so that a swapped channel would show.
TEST_F(GameApplicationTest, TheStoredSwitchesSetTheVolumesBeforeAnyMusicPlays) {
    const struct {
        std::vector<std::string> arguments;
        int musicOn, soundOn;
        std::vector<std::string> volumes;
    } cases[] = {
        {{"--stage", "1:1"}, 0, 0, {"music 0.0", "effects 0.0"}},
        {{"--stage", "2:5"}, 1, 0, {"music 1.0", "effects 0.0"}},
        {{"--stage", "3:100"}, 0, 1, {"music 0.0", "effects 1.0"}},
        {{}, 0, 0, {"music 0.0", "effects 0.0"}},  // the title
        {{}, 1, 1, {"music 1.0", "effects 1.0"}},
    };
    for (const auto& c : cases) {
        // Used only in failure messages, for example "2:5" for the second case.
        const std::string name = c.arguments.empty() ? "title" : c.arguments[1];
        auto& store = lark::KeyValueStore::getInstance();
        store.setIntegerForKey("isMusicOn", c.musicOn);
        store.setIntegerForKey("isSoundOn", c.soundOn);
        store.flush();
        // Otherwise the play event of the case before would end the search too early.
        lark::EventLog::getInstance().clear();
        GameApplication application;
        application.setArguments(c.arguments);
        ASSERT_TRUE(application.applicationDidFinishLaunching()) << name;
        runFrames(2);
        EXPECT_EQ(volumesBeforeTheMusic(), c.volumes) << name;
        // The stored 0 or 1 is also the volume expected on the device, so the log and the device
        // are checked against the same numbers.
        EXPECT_FLOAT_EQ(audio().musicVolume, static_cast<float>(c.musicOn)) << name;
        EXPECT_FLOAT_EQ(audio().effectsVolume, static_cast<float>(c.soundOn)) << name;
    }
}

}  // namespace
