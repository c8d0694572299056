// Runs the desktop program as a separate process, the way a player or CI would.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#ifdef LARKSPAN_HAVE_SDL
#include "engine/backends/sdl/PngFile.h"
#endif

#include "engine/services/PngInfo.h"
#include "tests/support/DesktopLocale.h"
#include "tests/support/EngineTest.h"

namespace {

/// Runs the program on a desktop whose locale is set by `environment` (an `env` prefix).
int runProgram(const std::string& arguments,
               const std::string& environment = larktest::kTraditionalChineseDesktop) {
    const std::string command = environment + LARKSPAN_PROGRAM + " " + arguments + " 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

#ifdef LARKSPAN_HAVE_SDL
// True when the picture is more than one flat colour (a blank frame is a broken one).
bool showsSomething(const std::filesystem::path& png) {
    SDL_Surface* image = lark::readPng(png.string());
    if (!image)
        return false;
    const auto* first = static_cast<const Uint32*>(image->pixels);
    bool varied = false;
    for (int y = 0; y < image->h && !varied; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(image->pixels) +
                                                          y * image->pitch);
        for (int x = 0; x < image->w && !varied; ++x)
            varied = row[x] != *first;
    }
    SDL_FreeSurface(image);
    return varied;
}
#endif

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DesktopProgramTest : public ::testing::Test {
  protected:
    std::string common() const {
        return "--headless --events " + (dir_.path() / "e.jsonl").string() + " --data-dir " +
               (dir_.path() / "data").string();
    }
    std::string events() const { return readFile(dir_.path() / "e.jsonl"); }
    /// A press whose picture is not shown only logs a line; a test that relies on it fails here.
    void expectEveryPressLanded(const std::string& log) const {
        EXPECT_EQ(log.find("nothing shows"), std::string::npos) << log;
    }
    larktest::TempDir dir_;
};

TEST_F(DesktopProgramTest, HeadlessRunLogsTheEntryPointAndTheFirstScene) {
    ASSERT_EQ(runProgram(common() + " --frames 120"), 0);
    const std::string log = events();
    EXPECT_NE(log.find(R"("type":"log","tag":"main","text":"larkspan_app_init")"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(R"("type":"scene")"), std::string::npos) << log;
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / "data" / "store.sqlite3"));
}

// The program opens on the title screen; Back there ends it at once with status 0, and
// nothing of the script after it runs.
TEST_F(DesktopProgramTest, OpensOnTheTitleAndBackThereEndsItWithStatusZero) {
    const auto before = dir_.path() / "before.json";
    const auto after = dir_.path() / "after.json";
    larktest::writeTextFile(
        dir_.path() / "s.txt",
        "wait 0.5\ndump " + before.string() + "\nback\ndump " + after.string() + "\nwait 5\n");
    ASSERT_EQ(runProgram(common() + " --script " + (dir_.path() / "s.txt").string()), 0);
    EXPECT_NE(readFile(before).find(R"("class":"StartScene")"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(after));
    EXPECT_NE(events().find(R"("type":"scene","name":"StartScene")"), std::string::npos);
}

TEST_F(DesktopProgramTest, BadScriptLineStopsWithExitCodeTwo) {
    larktest::writeTextFile(dir_.path() / "bad.txt", "frames 2\ntap 1\n");
    EXPECT_EQ(runProgram(common() + " --script " + (dir_.path() / "bad.txt").string()), 2);
    EXPECT_EQ(runProgram(common() + " --frames many"), 2);
}

TEST_F(DesktopProgramTest, ScriptDumpsTheSceneTree) {
    const auto dump = dir_.path() / "tree.json";
    larktest::writeTextFile(dir_.path() / "s.txt", "frames 3\ndump " + dump.string() + "\n");
    ASSERT_EQ(runProgram(common() + " --script " + (dir_.path() / "s.txt").string()), 0);
    const std::string tree = readFile(dump);
    EXPECT_EQ(tree.rfind(R"({"class":"Scene","tag":-1,"z":0,"x":0,"y":0,"anchor":[0,0])", 0), 0u)
        << tree;
    EXPECT_NE(tree.find(R"("children":[)"), std::string::npos);
}

// Only the SDL backend keeps pixels to take screenshots of.
#ifdef LARKSPAN_HAVE_SDL
struct ScreenshotCase {
    const char* name;
    const char* options;
};

TEST_F(DesktopProgramTest, ScreenshotsAreDesignSizedPicturesOfTheScene) {
    // Headless and in a (dummy-driver) window of an odd size, on the first screen and in a stage.
    const ScreenshotCase cases[] = {
        {"headless", "--headless"},
        {"headless stage", "--headless --stage 1:1"},
        {"window", "--size 451x711 --frames 12"},
        {"window stage", "--size 451x711 --frames 12 --stage 1:1"},
    };
    for (const ScreenshotCase& c : cases) {
        const auto during = dir_.path() / "during.png";
        const auto after = dir_.path() / "after.png";
        std::filesystem::remove(during);
        std::filesystem::remove(after);
        larktest::writeTextFile(dir_.path() / "s.txt",
                                "frames 5\nshot " + during.string() + "\nframes 5\n");
        const std::string options =
            std::string(c.options) + " --events " + (dir_.path() / "e.jsonl").string() +
            " --data-dir " + (dir_.path() / "data").string() + " --script " +
            (dir_.path() / "s.txt").string() + " --screenshot " + after.string();
        ASSERT_EQ(runProgram(options), 0) << c.name;
        for (const auto& png : {during, after}) {
            const auto size = lark::readPngSize(png.string());
            ASSERT_TRUE(size.has_value()) << c.name << ": " << png;
            EXPECT_EQ(size->width, 720) << c.name;
            EXPECT_EQ(size->height, 1136) << c.name;
            EXPECT_TRUE(showsSomething(png)) << c.name << ": " << png << " is blank";
        }
    }
}

// True when two PNG files hold the same pixels.
bool samePicture(const std::filesystem::path& a, const std::filesystem::path& b) {
    SDL_Surface* x = lark::readPng(a.string());
    SDL_Surface* y = lark::readPng(b.string());
    bool same = x && y && x->w == y->w && x->h == y->h;
    for (int row = 0; same && row < x->h; ++row) {
        same = std::memcmp(static_cast<const Uint8*>(x->pixels) + row * x->pitch,
                           static_cast<const Uint8*>(y->pixels) + row * y->pitch,
                           static_cast<std::size_t>(x->w) * 4) == 0;
    }
    for (SDL_Surface* s : {x, y})
        SDL_FreeSurface(s);
    return same;
}

TEST_F(DesktopProgramTest, ScreenshotsShowTheCurrentPictureWhileIdleFramesDrawNothing) {
    // 280 frames of script; a window runs 10 more before the last screenshot.
    const ScreenshotCase cases[] = {
        {"headless", "--headless"},
        {"window", "--size 451x711 --frames 290"},
    };
    const auto shot = [&](int n) { return dir_.path() / ("shot" + std::to_string(n) + ".png"); };
    for (const ScreenshotCase& c : cases) {
        for (int n = 1; n <= 4; ++n)
            std::filesystem::remove(shot(n));
        // Still, still for two seconds more, the picture of how to play tapped away, a piece
        // dragged onto the board.
        larktest::writeTextFile(dir_.path() / "s.txt",
                                "wait 0.5\nshot " + shot(1).string() + "\nwait 2\nshot " +
                                    shot(2).string() +
                                    "\npress images/Training.png\nwait 1\nshot " +
                                    shot(3).string() + "\ndrag 395 1003 395 373 6\nwait 1\n");
        const std::string options =
            std::string(c.options) + " --stage 1:1 --events " + (dir_.path() / "e.jsonl").string() +
            " --data-dir " + (dir_.path() / ("data-" + std::string(c.name))).string() +
            " --script " + (dir_.path() / "s.txt").string() + " --screenshot " + shot(4).string();
        ASSERT_EQ(runProgram(options), 0) << c.name;
        expectEveryPressLanded(events());
        EXPECT_TRUE(samePicture(shot(1), shot(2))) << c.name;
        EXPECT_FALSE(samePicture(shot(2), shot(3))) << c.name;
        EXPECT_FALSE(samePicture(shot(3), shot(4))) << c.name;
        EXPECT_TRUE(showsSomething(shot(4))) << c.name;
    }
}
#endif

}  // namespace

// A player's session on the first stage: the picture of how to play is tapped away and the
// three pieces are dragged onto the figure, the L (pressed on its own cell at 45 933) into the
// blade and the single cells onto its tip and the hilt.
constexpr const char* kClearFirstStage = R"(wait 0.5
press images/Training.png
drag 45 933 255 303 6
drag 255 1003 395 443 6
drag 395 1003 255 233 6
wait 1
)";

TEST_F(DesktopProgramTest, FirstStageIsClearedByHandAndLeadsToTheSecond) {
    const auto cleared = dir_.path() / "cleared.json";
    const auto next = dir_.path() / "next.json";
    const std::string pressNext = "press images/NextBtn.png\nwait 0.5\n";
    larktest::writeTextFile(dir_.path() / "play.txt",
                            kClearFirstStage + ("dump " + cleared.string()) + "\n" + pressNext +
                                "dump " + next.string() + "\n");
    ASSERT_EQ(runProgram(common() + " --stage 1:1 --script " + (dir_.path() / "play.txt").string()),
              0);
    expectEveryPressLanded(events());
    EXPECT_NE(events().find(R"("type":"store","key":"iUserStageZone1","value":2)"),
              std::string::npos);
    const std::string dialog = readFile(cleared);
    EXPECT_NE(dialog.find(R"("class":"ResultLayer")"), std::string::npos);
    EXPECT_NE(dialog.find(R"("text":"簡單:2")"), std::string::npos) << "next stage built beneath";
    const std::string after = readFile(next);
    EXPECT_EQ(after.find(R"("class":"ResultLayer")"), std::string::npos);
    EXPECT_NE(after.find(R"("text":"簡單:2")"), std::string::npos);
}

// On the title, return, space and escape close the purchases' boxes one each, and the game
// goes on; only Back with no box left ends it.
TEST_F(DesktopProgramTest, KeysCloseMessageBoxesOnTheTitleAndOnlyThenDoesBackEndTheGame) {
    const auto boxesGone = dir_.path() / "boxes-gone.json";
    const auto afterExit = dir_.path() / "after-exit.json";
    larktest::writeTextFile(dir_.path() / "s.txt",
                            "wait 2\npay 300\npay 945\npay 1725\nwait 0.2\n"
                            "key return\nkey space\nkey escape\nwait 0.2\ndump " +
                                boxesGone.string() + "\nback\ndump " + afterExit.string() + "\n");
    ASSERT_EQ(
        runProgram(common() + " --stand-in-host --script " + (dir_.path() / "s.txt").string()), 0);
    const std::string log = events();
    std::size_t closed = 0;
    for (std::size_t at = log.find("message_box_closed"); at != std::string::npos;
         at = log.find("message_box_closed", at + 1))
        ++closed;
    EXPECT_EQ(closed, 3u) << log;
    const std::string tree = readFile(boxesGone);
    EXPECT_NE(tree.find(R"("class":"StartScene")"), std::string::npos) << tree;
    EXPECT_EQ(tree.find("MessageBox"), std::string::npos) << tree;
    EXPECT_FALSE(std::filesystem::exists(afterExit));
}

// Escape over the title's dialogs closes them as their buttons do (the free coins pay what was
// pressed); the game ends only at an escape with none left.
TEST_F(DesktopProgramTest, EscapeClosesTheTitlesDialogsBeforeItEndsTheGame) {
    const auto dialogsGone = dir_.path() / "dialogs-gone.json";
    const auto afterExit = dir_.path() / "after-exit.json";
    larktest::writeTextFile(dir_.path() / "s.txt",
                            "wait 2\npress images/SettingDlg/SettingBtn.png\nwait 0.2\n"
                            "key escape\nwait 0.2\n"
                            "press images/MoreGameLayer/share_BtnTW.png\nwait 0.2\n"
                            "press images/FreeCoinLayer/Share/LikeBtn.png\nkey escape\nwait 0.2\n"
                            "key return\nwait 0.2\ndump " +
                                dialogsGone.string() + "\nkey escape\ndump " + afterExit.string() +
                                "\n");
    ASSERT_EQ(runProgram(common() + " --script " + (dir_.path() / "s.txt").string()), 0);
    const std::string log = events();
    expectEveryPressLanded(log);
    EXPECT_NE(log.find(R"("type":"store","key":"iUserCoin","value":450)"), std::string::npos)
        << log;
    EXPECT_NE(log.find(R"("text":"粉絲團按讚, 恭喜獲得150金幣"})"), std::string::npos) << log;
    const std::string tree = readFile(dialogsGone);
    EXPECT_NE(tree.find(R"("class":"StartScene")"), std::string::npos) << tree;
    EXPECT_EQ(tree.find(R"("class":"FreeCoinLayer")"), std::string::npos) << tree;
    EXPECT_EQ(tree.find("MessageBox"), std::string::npos) << tree;
    EXPECT_FALSE(std::filesystem::exists(afterExit));
}

TEST_F(DesktopProgramTest, PressTapsWhereAPictureIsShownAndSaysWhenNothingShowsIt) {
    larktest::writeTextFile(dir_.path() / "s.txt",
                            "frames 3\npress images/MusicBtnOn.png\npress images/NoSuch.png\n"
                            "press images/MusicBtnOn.png\nframes 1\n");
    ASSERT_EQ(runProgram(common() + " --stage 1:1 --script " + (dir_.path() / "s.txt").string()),
              0);
    const std::string log = events();
    // The second press finds no "on" picture: the button shows "off" by then.
    EXPECT_NE(log.find(R"("type":"store","key":"isMusicOn","value":0)"), std::string::npos) << log;
    EXPECT_EQ(log.find(R"("type":"store","key":"isMusicOn","value":1)"), std::string::npos) << log;
    EXPECT_NE(log.find("line 3: nothing shows images/NoSuch.png"), std::string::npos) << log;
    EXPECT_NE(log.find("line 4: nothing shows images/MusicBtnOn.png"), std::string::npos) << log;
}

TEST_F(DesktopProgramTest, MusicStoredOffIsSilentFromTheStartOfAStage) {
    larktest::writeTextFile(dir_.path() / "off.txt", "frames 3\npress images/MusicBtnOn.png\n");
    ASSERT_EQ(runProgram(common() + " --stage 1:1 --script " + (dir_.path() / "off.txt").string()),
              0);
    ASSERT_EQ(runProgram(common() + " --stage 1:2 --frames 3"), 0);
    const std::string log = events();
    const std::size_t volume = log.find(R"("type":"volume")");
    const std::size_t music = log.find(R"("type":"music","op":"play")");
    ASSERT_NE(volume, std::string::npos) << log;
    ASSERT_NE(music, std::string::npos) << log;
    EXPECT_LT(volume, music) << log;
    const std::string silent = R"("type":"volume","channel":"music","value":0.0})";
    EXPECT_EQ(log.substr(volume, silent.size()), silent);
}

namespace {

/// The names of the scenes shown, in order, from an event log.
std::vector<std::string> scenesShown(const std::string& log) {
    std::vector<std::string> names;
    const std::string marker = R"("type":"scene","name":")";
    for (std::size_t at = log.find(marker); at != std::string::npos;
         at = log.find(marker, at + 1)) {
        const std::size_t begin = at + marker.size();
        names.push_back(log.substr(begin, log.find('"', begin) - begin));
    }
    return names;
}

// Presses on the screens' buttons (start, two zones, the first stage, the picture of how to
// play, Back) and Back keys.
constexpr const char* kWalkEveryScreen = R"(wait 2
press images/StartBtnTW.png
wait 0.2
press images/ZoneBtn1TW.png
wait 0.8
press images/YellowBtn.png
wait 0.5
press images/Training.png
wait 0.2
press images/BackBtn.png
wait 0.8
press images/BackBtn.png
wait 0.2
press images/BackBtn.png
wait 0.2
press images/StartBtnTW.png
wait 0.2
press images/ZoneBtn2TW.png
wait 0.8
press images/YellowBtn.png
wait 0.5
back
wait 0.5
back
wait 0.2
back
wait 0.2
back
)";

}  // namespace

TEST_F(DesktopProgramTest, WalksEveryScreenByTouchesAndTheBackKeyAndExitsFromTheTitle) {
    // Back on the title ends the app: the script's last line never runs.
    const auto afterExit = dir_.path() / "after-exit.json";
    larktest::writeTextFile(dir_.path() / "walk.txt",
                            kWalkEveryScreen + ("wait 1\ndump " + afterExit.string() + "\n"));
    ASSERT_EQ(runProgram(common() + " --script " + (dir_.path() / "walk.txt").string()), 0);
    EXPECT_FALSE(std::filesystem::exists(afterExit));
    const std::vector<std::string> expected = {"StartScene", "ZoneScene", "StageScene", "GameScene",
                                               "StageScene", "ZoneScene", "StartScene", "ZoneScene",
                                               "StageScene", "GameScene", "StageScene", "ZoneScene",
                                               "StartScene"};
    const std::string log = events();
    expectEveryPressLanded(log);
    EXPECT_EQ(scenesShown(log), expected);
    EXPECT_NE(log.find(R"("type":"host_call","method":"showAd")"), std::string::npos);
}

// The device's clock set to the exhibition's last weeks shows the zone screen's notice once.
TEST_F(DesktopProgramTest, TheSetClockDecidesTheZoneScreensNotice) {
    const struct {
        const char* now;
        bool shown;
    } cases[] = {{"2016-03-15T10:00:00", true}, {"2016-03-21T10:00:00", false}};
    for (const auto& c : cases) {
        std::filesystem::remove_all(dir_.path() / "data");
        const auto dump = dir_.path() / "zones.json";
        larktest::writeTextFile(
            dir_.path() / "notice.txt",
            "wait 2\npress images/StartBtnTW.png\nwait 0.2\ndump " + dump.string() + "\n");
        ASSERT_EQ(runProgram(common() + " --now " + c.now + " --script " +
                             (dir_.path() / "notice.txt").string()),
                  0)
            << c.now;
        expectEveryPressLanded(events());
        const std::string tree = readFile(dump);
        EXPECT_NE(tree.find(R"("class":"ZoneScene")"), std::string::npos) << c.now;
        EXPECT_EQ(tree.find("images/MsgDlgTW.png") != std::string::npos, c.shown) << c.now;
    }
}

// A fresh data folder opens in the desktop's language and stores it; a later run on a desktop
// in another language keeps it.
TEST_F(DesktopProgramTest, AFirstRunTakesTheDesktopsLanguageAndKeepsIt) {
    const struct {
        const char* environment;
        bool fresh;
        const char* shown;
    } runs[] = {
        {"env -u LC_ALL -u LC_MESSAGES LANG=zh_CN.UTF-8 ", true, "CN"},
        {"env LC_ALL=en_US.UTF-8 ", false, "CN"},
        {"env LC_ALL= LC_MESSAGES=zh_HK.UTF-8 LANG=en_US.UTF-8 ", true, "TW"},
        {"env LC_ALL=C LC_MESSAGES=zh_TW.UTF-8 ", true, "EN"},
        {"env -u LC_ALL -u LC_MESSAGES -u LANG ", true, "EN"},
    };
    const auto dump = dir_.path() / "title.json";
    larktest::writeTextFile(dir_.path() / "title.txt", "wait 2\ndump " + dump.string() + "\n");
    for (const auto& run : runs) {
        if (run.fresh)
            std::filesystem::remove_all(dir_.path() / "data");
        ASSERT_EQ(runProgram(common() + " --script " + (dir_.path() / "title.txt").string(),
                             run.environment),
                  0)
            << run.environment;
        const std::string start = std::string("images/StartBtn") + run.shown + ".png";
        EXPECT_NE(readFile(dump).find(start), std::string::npos) << run.environment;
        const std::string stored =
            std::string(R"("type":"store","key":"Language","value":")") + run.shown + "\"";
        EXPECT_EQ(events().find(stored) != std::string::npos, run.fresh) << run.environment;
    }
}

// The characters' lines are drawn from the one seeded source: a seed repeats them frame for
// frame, hint and urging alike.
TEST_F(DesktopProgramTest, ASeedRepeatsTheVoicesExactly) {
    larktest::writeTextFile(
        dir_.path() / "hint.txt",
        "wait 0.5\npress images/Training.png\npress images/HintBtn.png\nwait 28\n");
    auto voices = [this](const std::string& run) {
        const auto log = dir_.path() / (run + ".jsonl");
        EXPECT_EQ(runProgram("--headless --events " + log.string() + " --data-dir " +
                             (dir_.path() / run).string() + " --stage 1:1 --seed 7 --script " +
                             (dir_.path() / "hint.txt").string()),
                  0);
        expectEveryPressLanded(readFile(log));
        std::string heard;
        std::istringstream lines(readFile(log));
        for (std::string line; std::getline(lines, line);) {
            if (line.find(R"("type":"effect")") != std::string::npos ||
                line.find(R"("key":"iUserCoin")") != std::string::npos)
                heard += line + "\n";
        }
        return heard;
    };
    const std::string first = voices("one");
    EXPECT_NE(first.find("Hint0"), std::string::npos) << first;  // the hint was bought
    EXPECT_NE(first.find(R"("value":250)"), std::string::npos) << first;
    EXPECT_NE(first.find(R"("frame":1501,"type":"effect")"), std::string::npos) << first;
    EXPECT_EQ(voices("two"), first);
}
