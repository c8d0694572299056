// The zone screen on the real engine: page counts into the record, progress labels, the coin
// label, its ways out and the early-2016 notice, driven through the touch and key paths.
#include "game/screens/ZoneScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/services/Audio.h"
#include "engine/services/EventLog.h"
#include "engine/services/FrameCalendar.h"
#include "engine/ui/Label.h"
#include "game/record/GameData.h"
#include "game/record/Purchases.h"
#include "tests/game/screens/ScreenFixture.h"

namespace {

// Reads the screen back through its pictures and labels, so most checks are on what a player would
// see. The helpers look for the TW pictures and find nothing once the screen is built in another
// language.
class ZoneSceneTest : public larktest::ScreenTest {
  protected:
    /// The text of the label that lies on zone n's button.
    std::string zoneLabel(int zone) {
        const auto buttons = pictures("images/ZoneBtn" + std::to_string(zone) + "TW.png");
        // Two matching buttons are refused as well, since it would be unclear which one the label
        // belongs to.
        if (buttons.size() != 1)
            return "no button";
        std::string found = "no label";
        for (const auto& [text, at] : labels()) {
            // A label belongs to the button when its point lies inside the button's rectangle. The
            // loop goes on after a match, so the last of several would win.
            if (buttons[0].rect.contains(at))
                found = text;
        }
        return found;
    }
    void setDate(const std::string& localTime) {
        const auto epoch = lark::parseLocalDateTime(localTime);
        // A failed ASSERT leaves only this helper; the test that called it goes on with the
        // calendar it had.
        ASSERT_TRUE(epoch.has_value()) << localTime;
        director().setCalendar(std::make_unique<lark::FrameCalendar>(*epoch, nullptr));
    }
    bool noticeShown() { return !pictures("images/MsgDlgTW.png").empty(); }
};

// The expected values follow full pages of 20 stages, at most 25 of them: 59 stages give 2 pages
// and "/40", 19 give none, and 620 would give 31 but stop at 25, so "/500". Progress is held
// between 1 and that total, so 0 and -4 show 001 and 101 of 100 shows 100. Without pages the label
// is "000/0".
TEST_F(ZoneSceneTest, LabelsShowTheProgressHeldToTheZonesStages) {
    const struct {
        int stages;
        int progress;
        const char* label;
        int pages;
    } cases[] = {
        {100, 1, "001/100", 5},  {60, 45, "045/60", 3},     {100, 101, "100/100", 5},
        {100, 7, "007/100", 5},  {100, 100, "100/100", 5},  {500, 250, "250/500", 25},
        {59, 12, "012/40", 2},   {19, 1, "000/0", 0},       {100, 0, "001/100", 5},
        {100, -4, "001/100", 5}, {600, 520, "500/500", 25}, {620, 9, "009/500", 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stages) + " stages, progress " + std::to_string(c.progress));
        // Stage file and progress are written before the screen opens, because the labels are read
        // straight after it.
        writeOneCellZone(1, c.stages);
        setProgress(1, c.progress);
        openZones();
        EXPECT_EQ(shownLayer(), "ZoneScene");
        EXPECT_EQ(zoneLabel(1), c.label);
        EXPECT_EQ(GameData::getInstance()->pageCountZone1, c.pages);
        // The other zones have no stage file here: no pages, nothing to play.
        EXPECT_EQ(zoneLabel(2), "000/0");
        EXPECT_EQ(GameData::getInstance()->pageCountZone3, 0);
    }
}

// The text function alone holds progress at 0, not 1: -3 of 5 pages gives "000/100", while the
// screen shows 001 for the same kind of record. 40 pages would be 800 stages but are held to 500,
// and so is a progress of 900. Only the progress is padded; a total of zero stays a single digit.
TEST_F(ZoneSceneTest, ProgressTextPadsToThreeDigits) {
    const struct {
        int progress, pages;
        const char* text;
    } cases[] = {{0, 5, "000/100"},    {-3, 5, "000/100"}, {1, 5, "001/100"},   {99, 5, "099/100"},
                 {250, 25, "250/500"}, {7, 0, "000/0"},    {900, 40, "500/500"}};
    for (const auto& c : cases)
        EXPECT_EQ(zoneProgressText(c.progress, c.pages), c.text) << c.progress << " " << c.pages;
}

// Coming back from a cleared zone the game music was paused; the zone screen plays it on,
// starts no track of its own, and shows the banner every time it is built.
TEST_F(ZoneSceneTest, PlaysOnWhateverMusicWasPausedAndShowsTheBanner) {
    for (int visit = 1; visit <= 2; ++visit) {
        lark::Audio::getInstance().playBackgroundMusic("music/GameSceneMusic01.mp3", true);
        lark::Audio::getInstance().pauseBackgroundMusic();
        // Drops the play and pause made just above, so that the counts below cover only what the
        // screen does itself.
        lark::EventLog::getInstance().clear();
        openZones();
        const auto music = events("music");
        // Exactly one music event, the resume, also proves that no track was started. The ASSERT
        // guards the indexing after it.
        ASSERT_EQ(music.size(), 1u) << visit;
        EXPECT_EQ(music[0].text("op"), "resume");
        EXPECT_EQ(music[0].text("file"), "music/GameSceneMusic01.mp3");
        const auto calls = events("host_call");
        ASSERT_EQ(calls.size(), 1u) << visit;
        EXPECT_EQ(calls[0].text("method"), "showAd");
    }
}

TEST_F(ZoneSceneTest, EachZoneButtonOpensItsStageSelection) {
    for (int zone = 1; zone <= 3; ++zone) {
        // 20 stages fill one page, the least that gives the zone something to play.
        writeOneCellZone(zone, 20);
        openZones();
        // Called only to take out the effects heard so far; otherwise the sounds of an earlier
        // round would show up in the comparison below.
        effectsPlayed();
        pressButton("images/ZoneBtn" + std::to_string(zone) + "TW.png");
        runFrames(1);
        EXPECT_EQ(shownLayer(), "StageScene") << zone;
        EXPECT_EQ(GameData::getInstance()->currentZone, zone);
        EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"sound/BtnStartZone.wav"});
    }
}

TEST_F(ZoneSceneTest, ZonePicturesFollowTheLanguage) {
    // Set before the screen is built, since the check is on the pictures it is built with.
    GameData::getInstance()->language = "EN";
    openZones();
    for (int zone = 1; zone <= 3; ++zone) {
        EXPECT_EQ(pictures("images/ZoneBtn" + std::to_string(zone) + "EN.png").size(), 1u);
        EXPECT_TRUE(pictures("images/ZoneBtn" + std::to_string(zone) + "TW.png").empty());
        EXPECT_EQ(pictures("images/ZoneChar" + std::to_string(zone) + ".png").size(), 1u);
    }
}

TEST_F(ZoneSceneTest, BackButtonAndBackKeyLeadToTheTitle) {
    openZones();
    pressButton("images/BackBtn.png");
    runFrames(1);
    EXPECT_EQ(shownLayer(), "StartScene");
    // The first exit has replaced the zone screen, so the back key needs a new one.
    openZones();
    pressBack();
    runFrames(1);
    EXPECT_EQ(shownLayer(), "StartScene");
}

// The balance starts at 300; 945 more make 1245 and the purchase of 300 makes 1545. The label is
// read without a frame in between, so it has to change within the crediting call itself. The frame
// at the end shows that nothing is added a second time.
TEST_F(ZoneSceneTest, CoinLabelFollowsTheBalanceAsItChanges) {
    openZones();
    const auto hasLabel = [this](const std::string& text) {
        for (const auto& [shown, at] : labels()) {
            if (shown == text)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(hasLabel("300"));
    GameData::getInstance()->setUserCoinDiff(945);
    EXPECT_TRUE(hasLabel("1245"));
    creditPurchase(300);  // a purchase arriving meanwhile
    EXPECT_TRUE(hasLabel("1545"));
    runFrames(1);
    EXPECT_TRUE(hasLabel("1545"));
}

// The zone screen kept alive after the stage selection replaced it shows what it last heard.
TEST_F(ZoneSceneTest, AZoneScreenThatLeftFollowsTheBalanceNoMore) {
    writeOneCellZone(1, 20);
    openZones();
    // The zone screen is the last child of the running scene; the cast gives null if something
    // else lies there.
    auto* zones = dynamic_cast<ZoneScene*>(director().getRunningScene()->getChildren().back());
    ASSERT_NE(zones, nullptr);
    // Keeps the object alive after its scene is replaced, so that its label can still be read. The
    // release at the end gives this hold back.
    zones->retain();
    pressButton("images/ZoneBtn1TW.png");
    runFrames(1);
    ASSERT_EQ(shownLayer(), "StageScene");
    GameData::getInstance()->setUserCoinDiff(945);
    // The balance is 1245 by now; a screen still listening would show that.
    EXPECT_EQ(zones->coinLabel->getString(), "300");
    zones->release();
}

TEST_F(ZoneSceneTest, ShopButtonOpensTheShopOverThisScreen) {
    lark::Node* openedOver = nullptr;
    ZoneSceneExits exits;
    // Only the shop exit is filled in, and it records the node it is given instead of opening
    // anything. That is why the scene is created here directly and not through openZones.
    exits.openShop = [&openedOver](lark::Node* screen) { openedOver = screen; };
    auto* scene = ZoneScene::createScene(exits);
    director().runWithScene(scene);
    runFrames(1);
    pressButton("images/MoneyBG.png");
    ASSERT_NE(openedOver, nullptr);
    EXPECT_EQ(openedOver->getClassName(), "ZoneScene");
    // The exit receives the zone layer, a child of the scene, and not the scene itself.
    EXPECT_EQ(openedOver->getParent(), scene);
}

// The cases sit on the edges of the period: the first second of 2016 and the last of 20 March show
// the notice, while one second before or after them does not. February 2017 shows that the year
// counts as well as the month, and CN and EN show nothing on a day that works for TW.
TEST_F(ZoneSceneTest, NoticeShowsInTraditionalChineseUntilTwentiethOfMarch2016) {
    const struct {
        const char* now;
        const char* language;
        bool shown;
    } cases[] = {
        {"2016-03-15T12:00:00", "TW", true},  {"2016-01-01T00:00:00", "TW", true},
        {"2016-02-29T08:00:00", "TW", true},  {"2016-03-20T23:59:59", "TW", true},
        {"2016-03-21T00:00:00", "TW", false}, {"2015-12-31T23:59:59", "TW", false},
        {"2017-02-01T12:00:00", "TW", false}, {"2016-04-01T12:00:00", "TW", false},
        {"2016-03-15T12:00:00", "CN", false}, {"2016-03-15T12:00:00", "EN", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.now) + " " + c.language);
        GameData::getInstance()->resetRunFields();  // a new run
        // Follows the reset, so that the reset cannot overwrite the case's language.
        GameData::getInstance()->language = c.language;
        setDate(c.now);
        openZones();
        EXPECT_EQ(noticeShown(), c.shown);
        EXPECT_EQ(GameData::getInstance()->noticeShown, c.shown ? 1 : 0);
        bool textShown = false;
        // The notice's text is recognised by the date in it, so picture and text are checked apart
        // from each other.
        for (const auto& [text, at] : labels())
            textShown = textShown || text.find("3月20日") != std::string::npos;
        EXPECT_EQ(textShown, c.shown);
    }
}

TEST_F(ZoneSceneTest, NoticeTakesTheTapsOnItClosesAndStaysClosedForTheRun) {
    // Gives zone 2 a page to play, so that the second tap below can lead to the stage selection.
    writeOneCellZone(2, 20);
    setDate("2016-03-15T12:00:00");
    openZones();
    ASSERT_TRUE(noticeShown());
    // Zone 2's button lies under the notice: the tap closes the notice and opens nothing.
    pressButton("images/ZoneBtn2TW.png");
    runFrames(1);
    EXPECT_EQ(shownLayer(), "ZoneScene");
    EXPECT_FALSE(noticeShown());
    // The same point is tapped again; with the notice gone the tap reaches the button.
    pressButton("images/ZoneBtn2TW.png");
    runFrames(1);
    EXPECT_EQ(shownLayer(), "StageScene");

    openZones();  // back again in the same run
    EXPECT_FALSE(noticeShown());
    GameData::getInstance()->resetRunFields();  // the app restarts
    GameData::getInstance()->language = "TW";
    openZones();
    EXPECT_TRUE(noticeShown());
}

// Calls the page count directly with zone 4, a number that none of the screen's three buttons
// stands for. Zone 1's count is compared before and after, and the error has to arrive as a
// message box with its own title.
TEST_F(ZoneSceneTest, AZoneOutsideTheThreeCountsNothingAndShowsTheBox) {
    openZones();
    auto* zones = dynamic_cast<ZoneScene*>(director().getRunningScene()->getChildren().back());
    ASSERT_NE(zones, nullptr);
    const int before = GameData::getInstance()->pageCountZone1;
    zones->getStageAmount(4);
    EXPECT_EQ(GameData::getInstance()->pageCountZone1, before);
    const auto boxes = events("message_box");
    // back() on an empty list is undefined, so the test stops here if no box was logged.
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text("text"), "ZoneScene從csv取得題目資料錯誤");
    EXPECT_EQ(boxes.back().text("title"), "錯誤");
}

}  // namespace
