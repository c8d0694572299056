// The title screen on the shipped pictures: logo once per run, the partner button in
// traditional Chinese only, the start button's sounds and way out, and Back ending the app.
#include "game/screens/StartScene.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Director.h"
#include "engine/services/Audio.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Sprite.h"
#include "game/dialogs/SettingLayer.h"
#include "game/record/GameData.h"
#include "tests/game/play/BotBoardView.h"
#include "tests/game/screens/TitleFixture.h"

namespace {

// Button lookups in these tests go by picture file, so this path is the key for finding, pressing
// and placing the partner button.
constexpr const char* kPartner = "images/vexa_icon.png";

// Each test builds its title through `openCountingTitle()`, then reads the result from the node
// tree, `GameData` and the event log. Tests that loop over several titles share one fixture, so
// counters, log entries and run fields carry over from case to case unless the loop resets them.
class StartSceneTest : public larktest::TitleSceneTest {
  protected:
    /// A title scene whose start button is counted instead of leading anywhere.
    StartScene* openCountingTitle() {
        auto* scene = lark::Scene::create();
        // The lambda writes to the fixture through `this` and leaves the title running, so a test
        // can press start and go on examining the same scene.
        StartScene* title =
            StartScene::create({.toZoneScene = [this] { ++toZones_; }, .openFreeCoins = {}});
        scene->addChild(title);
        director().runWithScene(scene);
        runFrames(1);
        return title;
    }
    // Takes effect only for a title built afterwards, and only while the run has no language yet;
    // a test that switches languages calls `resetRunFields()` first.
    void storeLanguage(const std::string& language) {
        lark::KeyValueStore::getInstance().setStringForKey("Language", language);
        lark::KeyValueStore::getInstance().flush();
    }
    // Counts every matching call still in the log, so a test that wants the calls of one case or
    // visit must clear the log in between.
    int hostCalls(const std::string& method) const {
        int count = 0;
        for (const auto& call : events("host_call"))
            count += call.text("method") == method;
        return count;
    }
    // GoogleTest makes a new fixture for each test, so this starts at 0 there, but it keeps
    // growing across the titles opened within one test.
    int toZones_ = 0;
};

TEST_F(StartSceneTest, LogoShowsAboveEverythingOnceARunWhileTheButtonsBeneathReact) {
    StartScene* title = openCountingTitle();
    ASSERT_NE(title->logoSprite, nullptr);
    EXPECT_EQ(title->logoSprite->getImageName(), "images/LogoPic.png");
    EXPECT_EQ(title->logoSprite->getLocalZOrder(), 2);
    EXPECT_EQ(title->getChildren().back(), title->logoSprite);  // drawn last of all
    EXPECT_EQ(GameData::getInstance()->logoShown, 1);

    // Pressed while the logo is still up: the count of 1 shows that the logo does not swallow
    // touches meant for the buttons below it.
    pressButton("images/StartBtnTW.png");
    EXPECT_EQ(toZones_, 1);
    runSeconds(1.3);  // 1.4 s since the title was built
    EXPECT_TRUE(title->logoSprite->isVisible());
    // The two checks bracket the moment of hiding: still visible at about 1.4 s, gone by about 1.6
    // s.
    runSeconds(0.2);
    EXPECT_FALSE(title->logoSprite->isVisible());

    StartScene* again = openCountingTitle();  // back from the zone screen, same run
    EXPECT_EQ(again->logoSprite, nullptr);
    EXPECT_EQ(GameData::getInstance()->logoShown, 1);
}

TEST_F(StartSceneTest, PartnerButtonOnlyWhenTheTitleIsBuiltInTraditionalChinese) {
    const struct {
        const char* stored;
        bool partner;
    } cases[] = {{"TW", true}, {"CN", false}, {"EN", false}, {"", true}};
    for (const auto& c : cases) {
        // Without this the first case's language would stay settled for the run and the later
        // stored values would be ignored.
        GameData::getInstance()->resetRunFields();
        storeLanguage(c.stored);
        openCountingTitle();
        EXPECT_EQ(larktest::buttonShown(kPartner), c.partner) << c.stored;
        if (!c.partner) {
            // Where the hidden button would be, a tap reaches nothing.
            const StartScene* title = StartScene::getInstance();
            // The button node exists even when it is not shown, so its own rectangle tells where
            // to tap.
            const lark::Vec2 at = bot::centre(bot::screenRect(*title->partnerButton));
            tap(at.x, at.y);
            EXPECT_EQ(hostCalls("OpenVexa"), 0) << c.stored;
        } else {
            pressButton(kPartner);
            EXPECT_EQ(hostCalls("OpenVexa"), 1) << c.stored;
            // The next case counts from zero again; otherwise the call logged for TW would still
            // be there when CN expects 0.
            lark::EventLog::getInstance().clear();
        }
    }
}

/// The title's picture that shows this file, among the layer's own children.
const lark::Sprite* titlePicture(const StartScene* title, const std::string& file) {
    // Searches direct children only and returns the first match, or null if there is none.
    // Children that are not sprites, such as the menu and the dialogs, are passed over by the
    // cast.
    for (const lark::Node* child : title->getChildren()) {
        const auto* sprite = dynamic_cast<const lark::Sprite*>(child);
        if (sprite != nullptr && sprite->getImageName() == file)
            return sprite;
    }
    return nullptr;
}

TEST_F(StartSceneTest, PicturesAndButtonsStandWhereTheScreenPutsThem) {
    // Offsets are from the point (360, 568): the light at dy 282 must stand at y 850, and the
    // first head at (167, 269). The anchor is checked too, since it decides which point of the
    // picture lies there.
    const struct {
        const char* file;
        float dx, dy;
        lark::Vec2 anchor;
        int z;
    } pictures[] = {
        {"images/StartPageBG.png", 0, 0, {0.5f, 0.5f}, 0},
        {"images/Light.png", 0, 282, {0.5f, 0.5f}, 0},
        {"images/GameNamePicTW.png", 0, 404, {0.5f, 0.5f}, 0},
        {"images/StartHead1.png", -193, -299, {0.5f, 0.1f}, 0},
        {"images/StartHead2.png", 33, -299, {0.5f, 0.1f}, 0},
        {"images/StartHead3.png", 232, -299, {0.5f, 0.1f}, 0},
        {"images/StartHead4.png", -73, -359, {0.4f, 0.3f}, 0},
        {"images/LogoPic.png", 0, 0, {0.5f, 0.5f}, 2},
    };
    const StartScene* title = openCountingTitle();
    for (const auto& p : pictures) {
        const lark::Sprite* sprite = titlePicture(title, p.file);
        ASSERT_NE(sprite, nullptr) << p.file;
        EXPECT_EQ(sprite->getPosition(), (lark::Vec2{360 + p.dx, 568 + p.dy})) << p.file;
        EXPECT_EQ(sprite->getAnchorPoint(), p.anchor) << p.file;
        EXPECT_EQ(sprite->getLocalZOrder(), p.z) << p.file;
    }
    const struct {
        const char* file;
        float dx, dy;
    } buttons[] = {
        {"images/StartBtnTW.png", 10, -80},
        {"images/SettingDlg/SettingBtn.png", -310, -350},
        {kPartner, -310, -250},
    };
    for (const auto& b : buttons) {
        const lark::Vec2 centre = larktest::buttonCentre(b.file);
        // Buttons are compared by the centre of what is shown, with one unit of tolerance, whereas
        // the pictures' node positions must match exactly.
        EXPECT_NEAR(centre.x, 360 + b.dx, 1) << b.file;
        EXPECT_NEAR(centre.y, 568 + b.dy, 1) << b.file;
    }
    // Bottom to top: pictures, the buttons' menu, the settings dialog, the panel, the logo.
    const auto& children = title->getChildren();
    // Guards the unsigned subtractions below, which would wrap round on a shorter list.
    ASSERT_GE(children.size(), 4u);
    // Positions are counted from the end, so the number of pictures in front does not matter. They
    // do rely on the logo being last: on a later title of the same run, which has none, each index
    // would be off by one.
    EXPECT_EQ(children[children.size() - 3], static_cast<lark::Node*>(title->settingLayer));
    EXPECT_EQ(children[children.size() - 2]->getClassName(), "MoreGameLayer");
    EXPECT_EQ(children[children.size() - 4]->getClassName(), "Menu");
}

TEST_F(StartSceneTest, HeadsSwingAndTheLightPulses) {
    const StartScene* title = openCountingTitle();
    const lark::Sprite* head = titlePicture(title, "images/StartHead3.png");
    const lark::Sprite* light = titlePicture(title, "images/Light.png");
    ASSERT_NE(head, nullptr);
    ASSERT_NE(light, nullptr);
    // The waits below add up to about 0.3, 0.4, 0.6, 0.8, 0.9 and 3.2 s. The head goes from -6 to
    // 6 and back in 0.8 s, so 3.2 s is four full swings; the light peaks every 0.6 s. An extra
    // wait anywhere shifts all later checks.
    EXPECT_NEAR(head->getRotation(), -6, 0.5);
    runSeconds(0.3);
    EXPECT_GT(light->getOpacity(), 240);  // faded in
    runSeconds(0.1);
    EXPECT_NEAR(head->getRotation(), 6, 0.5);
    runSeconds(0.2);
    EXPECT_LT(light->getOpacity(), 15);  // and out
    runSeconds(0.2);
    EXPECT_NEAR(head->getRotation(), -6, 0.5);
    runSeconds(0.1);
    EXPECT_GT(light->getOpacity(), 240);  // and in again
    runSeconds(2.3);                      // it keeps swinging
    EXPECT_NEAR(head->getRotation(), -6, 0.5);
}

TEST_F(StartSceneTest, LanguageIsSettledOncePerRun) {
    storeLanguage("EN");
    openCountingTitle();
    EXPECT_EQ(GameData::getInstance()->language, "EN");
    storeLanguage("CN");  // a later title keeps the run's language
    openCountingTitle();
    EXPECT_EQ(GameData::getInstance()->language, "EN");
    // The button's picture is checked as well, so the kept language is seen on the screen and not
    // just in the record.
    EXPECT_TRUE(larktest::buttonShown("images/StartBtnEN.png"));
}

TEST_F(StartSceneTest, StartPlaysTheLanguagesSoundAndLeavesWithNoZoneChosen) {
    const struct {
        const char* language;
        const char* effect;
    } cases[] = {
        {"TW", "sound/StartTW.wav"}, {"CN", "sound/StartCN.wav"}, {"EN", "sound/StartTW.wav"}};
    for (const auto& c : cases) {
        GameData* data = GameData::getInstance();
        data->resetRunFields();
        storeLanguage(c.language);
        openCountingTitle();
        // Set to non-zero values first, so that the zeros expected after the press prove that the
        // start button cleared them.
        data->currentZone = 2;
        data->currentStage = 7;
        // Cleared after the title is built, so that the single effect expected below can only come
        // from the press.
        lark::EventLog::getInstance().clear();
        toZones_ = 0;
        pressButton(std::string("images/StartBtn") + c.language + ".png");
        EXPECT_EQ(toZones_, 1) << c.language;
        const auto effects = events("effect");
        ASSERT_EQ(effects.size(), 1u) << c.language;
        EXPECT_EQ(effects[0].text("file"), c.effect);
        EXPECT_EQ(data->currentZone, 0) << c.language;
        EXPECT_EQ(data->currentStage, 0) << c.language;
    }
}

TEST_F(StartSceneTest, EveryTitleStartsItsMusicAndHidesTheBanner) {
    for (int visit = 1; visit <= 2; ++visit) {
        // Must come before the title is built, because the banner call is made during opening. The
        // second visit then expects 1 again, which shows that the call is made per title and not
        // once per run.
        lark::EventLog::getInstance().clear();
        openCountingTitle();
        EXPECT_EQ(lark::Audio::getInstance().getCurrentMusic(), "music/StartSceneMusic01.mp3");
        EXPECT_TRUE(lark::Audio::getInstance().isMusicPlaying());
        EXPECT_EQ(hostCalls("hideAd"), 1) << visit;
    }
}

TEST_F(StartSceneTest, BackEndsTheAppAndOtherKeysDoNot) {
    openCountingTitle();
    // The other keys go first: once Back has ended the director, `isEnded()` could no longer show
    // that they did nothing.
    for (const auto key : {lark::KeyCode::Menu, lark::KeyCode::Other}) {
        lark::InputEvent event;
        event.kind = lark::InputEvent::Kind::KeyUp;
        event.key = key;
        director().handleInput(event);
    }
    EXPECT_FALSE(director().isEnded());
    pressBack();
    EXPECT_TRUE(director().isEnded());
}

TEST_F(StartSceneTest, InstanceIsForgottenWhenTheTitleGoes) {
    StartScene* title = openCountingTitle();
    EXPECT_EQ(StartScene::getInstance(), title);
    // An empty scene takes the title's place, and the frames after it let the old scene go. From
    // here on `title` must not be dereferenced.
    director().replaceScene(lark::Scene::create());
    runFrames(2);
    EXPECT_EQ(StartScene::getInstance(), nullptr);
}

}  // namespace
