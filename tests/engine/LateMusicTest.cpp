/*
 * Plays short scripts of game and page actions against the Audio singleton and checks which music
 * files reach the recording device, whether a track is still waited for, and what is logged. A
 * script asks for a track, writes its file into the assets folder, and then tells Audio that files
 * have arrived, which is when a waiting track may start. The flag in FileUtils decides what a
 * missing file means: while it is up the track is waited for, and once it is down the track is
 * reported missing and given up. Flag, player and files outlast a single script, so the table test
 * puts them back before each case.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/services/Audio.h"
#include "engine/services/FileUtils.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace lark;

// Music asked for while its file is still on its way (a web page fetching assets behind the
// game), driven through steps as the game and the page would take them.
class LateMusicTest : public larktest::EngineTest {
  protected:
    // The flag belongs to a singleton and would carry over into the next test, where a missing
    // file would then count as late.
    void TearDown() override {
        FileUtils::getInstance().setFilesStillArriving(false);
        EngineTest::TearDown();
    }

    // Steps: "play A", "play B", "stop", "pause", "resume", "off", "on" (the music volume),
    // "land A" (its file arrives), "told" (the page says files arrived), "all" (and no more
    // are coming).
    void run(const std::vector<std::string>& steps) {
        Audio& sound = Audio::getInstance();
        for (const std::string& step : steps) {
            // The last character of a step names the track, so track names are one character long.
            // For steps such as "stop" the result means nothing and is not used.
            const std::string name = "music/" + step.substr(step.size() - 1) + ".mp3";
            if (step.starts_with("play "))
                sound.playBackgroundMusic(name, true);
            else if (step.starts_with("land "))
                larktest::writeTextFile(assets() / name, "mp3");
            else if (step == "stop")
                sound.stopBackgroundMusic();
            else if (step == "pause")
                sound.pauseBackgroundMusic();
            else if (step == "resume")
                sound.resumeBackgroundMusic();
            else if (step == "off" || step == "on")
                sound.setBackgroundMusicVolume(step == "on" ? 1.0f : 0.0f);
            else if (step == "told" || step == "all") {
                // The flag has to be set before filesArrived(), because Audio decides on that call
                // whether a file it cannot find is late or missing. "told" also puts the flag up
                // again after an "all".
                FileUtils::getInstance().setFilesStillArriving(step != "all");
                sound.filesArrived();
            } else
                ADD_FAILURE() << "no step " << step;
        }
    }

    // The music files the device was given, in order, by name.
    std::vector<std::string> played() {
        // The device records each call as a line of text; cutting "playMusic" and the assets
        // folder off the front leaves "music/A.mp3". Other calls, such as those for volume or
        // pause, are skipped.
        std::vector<std::string> names;
        const std::string prefix = "playMusic " + assets().string() + "/";
        for (const std::string& call : audio().calls) {
            if (call.starts_with(prefix))
                names.push_back(call.substr(prefix.size()));
        }
        return names;
    }

    // Reads the names from the logged missing_asset events, in the order they were logged.
    std::vector<std::string> reported() {
        std::vector<std::string> names;
        for (const auto& event : events("missing_asset"))
            names.push_back(event.text("name"));
        return names;
    }
};

TEST_F(LateMusicTest, TheWantedTrackStartsWhenItsFileArrivesAndWouldBeHeard) {
    // waiting is the state after the last step. A track that is switched off or paused when its
    // file lands stays wanted, so waiting is still true and a later "on" or "resume" starts it;
    // "stop" drops the wish altogether.
    const struct {
        const char* what;
        std::vector<std::string> steps;
        std::vector<std::string> played;
        bool waiting;
    } cases[] = {
        {"arrives", {"play A", "land A", "told"}, {"music/A.mp3"}, false},
        {"not before the page says so", {"play A", "land A"}, {}, true},
        {"still on its way", {"play A", "told", "told"}, {}, true},
        {"another track asked meanwhile",
         {"play A", "land B", "play B", "land A", "told"},
         {"music/B.mp3"},
         false},
        {"the later of two late tracks",
         {"play A", "play B", "land A", "told", "land B", "told"},
         {"music/B.mp3"},
         false},
        {"stopped before it arrives", {"play A", "stop", "land A", "told"}, {}, false},
        {"switched off before it arrives", {"play A", "off", "land A", "told"}, {}, true},
        {"switched on again once it is here",
         {"play A", "off", "land A", "told", "on"},
         {"music/A.mp3"},
         false},
        {"switched off and on before it arrives",
         {"play A", "off", "on", "land A", "told"},
         {"music/A.mp3"},
         false},
        {"paused before it arrives", {"play A", "pause", "land A", "told"}, {}, true},
        {"resumed once it is here",
         {"play A", "pause", "land A", "told", "resume"},
         {"music/A.mp3"},
         false},
        {"started once, never again",
         {"play A", "land A", "told", "told", "off", "on"},
         {"music/A.mp3"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Audio gets its device again after the reset, and the call log is emptied after both, so
        // that only the steps show in it. The music folder goes too, since a file landed by an
        // earlier case would be found at once and nothing would be late.
        Audio::getInstance().reset();
        Audio::getInstance().setDevice(&audio());
        audio().calls.clear();
        std::filesystem::remove_all(assets() / "music");
        FileUtils::getInstance().setFilesStillArriving(true);
        run(c.steps);
        EXPECT_EQ(played(), c.played);
        EXPECT_EQ(Audio::getInstance().isMusicWaiting(), c.waiting);
        EXPECT_EQ(reported(), std::vector<std::string>{}) << "a file on its way is not missing";
    }
}

// The request is logged when it is made and the start when it happens, so one late track gives two
// events. The second carries the file and the loop setting, which shows that the setting was kept
// while waiting.
TEST_F(LateMusicTest, ALateStartIsLoggedAsTheTrackArriving) {
    FileUtils::getInstance().setFilesStillArriving(true);
    run({"play A", "land A", "told"});
    const auto music = events("music");
    ASSERT_EQ(music.size(), 2u);
    EXPECT_EQ(music[0].text("op"), "play");
    EXPECT_EQ(music[1].text("op"), "arrived");
    EXPECT_EQ(music[1].text("file"), "music/A.mp3");
    EXPECT_EQ(music[1].text("loop"), "true");
}

// A name is reported once a run, so each of these cases has a track of its own.
TEST_F(LateMusicTest, AFileStillMissingOnceAllHaveArrivedIsReportedOnce) {
    FileUtils::getInstance().setFilesStillArriving(true);
    // The first "all" gives the track up and reports it, and the second must not report it again.
    // After that, landing the file starts nothing, even with the flag up again, because no track
    // is waited for any more.
    run({"play C", "told", "all", "all", "land C", "told"});
    EXPECT_EQ(reported(), std::vector<std::string>{"music/C.mp3"});
    EXPECT_EQ(played(), std::vector<std::string>{});
    EXPECT_FALSE(Audio::getInstance().isMusicWaiting());
}

// The flag is left down here, so the request fails for good on the spot.
TEST_F(LateMusicTest, WithNoFilesComingAMissingTrackIsReportedAtOnceAndNeverRetried) {
    run({"play D"});
    EXPECT_EQ(reported(), std::vector<std::string>{"music/D.mp3"});
    // These are the steps that start a waiting track in the cases above, tried with the file in
    // place; none of them may bring this one back.
    run({"land D", "all", "off", "on", "pause", "resume"});
    EXPECT_EQ(played(), std::vector<std::string>{});
    EXPECT_FALSE(Audio::getInstance().isMusicWaiting());
}

}  // namespace
