// The settings dialog on the title screen, with the shipped pictures: the stored switches
// reach the volumes whenever a title is built, the toggles are kept across runs, the
// language steps both ways and the title follows it, and the dialog's picture keeps its taps.
#include "game/dialogs/SettingLayer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/services/Audio.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Sprite.h"
#include "game/coins/MoreGameLayer.h"
#include "game/record/GameData.h"
#include "tests/game/screens/TitleFixture.h"
#include "tests/support/StoredOnDisk.h"

namespace {

// Buttons are looked up by the picture they show, so these paths have to match the ones the dialog
// is built with.
constexpr const char* kSettingButton = "images/SettingDlg/SettingBtn.png";
constexpr const char* kMusicButton = "images/SettingDlg/MusicBtn.png";
constexpr const char* kSoundButton = "images/SettingDlg/SoundBtn.png";
constexpr const char* kLeft = "images/SettingDlg/SettingLeftBtn.png";
constexpr const char* kRight = "images/SettingDlg/SettingRightBtn.png";
constexpr const char* kClose = "images/SettingDlg/CloseDlgBtn.png";
constexpr const char* kDialogPicture = "images/SettingDlg/SettingDlg.png";

// Every test drives the real title through taps and then reads the results from the audio service,
// the store or the title's own nodes. The volumes live in the Audio singleton, not in a scene, so
// they carry over from one title to the next unless a test sets them.
class SettingLayerTest : public larktest::TitleSceneTest {
  protected:
    // Builds a new title and opens its dialog by tapping. The returned dialog is the one that
    // title holds, so a test has to fetch it again after restart().
    SettingLayer* openSettings() {
        StartScene* title = openTitle();
        EXPECT_NE(title, nullptr);
        EXPECT_FALSE(title->settingLayer->isVisible());  // built hidden
        pressButton(kSettingButton);
        EXPECT_TRUE(title->settingLayer->isVisible());
        return title->settingLayer;
    }
    static float musicVolume() { return lark::Audio::getInstance().getBackgroundMusicVolume(); }
    static float effectsVolume() { return lark::Audio::getInstance().getEffectsVolume(); }
    // Each comparison gives a bool, so a matching host call adds 1 and any other adds 0.
    int hostCalls(const std::string& method) const {
        int count = 0;
        for (const auto& call : events("host_call"))
            count += call.text("method") == method;
        return count;
    }
};

TEST_F(SettingLayerTest, StoredSwitchesReachTheVolumesAndMarksWhenTheTitleIsBuilt) {
    // All four pairs are tried so that crossed wiring shows: for {0, 1} the music must be at 0 and
    // the effects at 1, and swapped switches would give the reverse.
    const struct { int music, sound; } cases[] = {{1, 1}, {0, 1}, {1, 0}, {0, 0}};
    for (const auto& c : cases) {
        GameData::getInstance()->setIsMusicOn(c.music);
        GameData::getInstance()->setIsSoundOn(c.sound);
        // 0.5 is a value neither switch yields, so the 0 or 1 read below must come from building
        // the title. Without it, {0, 0} would find the effects already at 0 from {1, 0} before it.
        lark::Audio::getInstance().setBackgroundMusicVolume(0.5f);
        lark::Audio::getInstance().setEffectsVolume(0.5f);
        StartScene* title = openTitle();
        // "10" in a failure message means music on, sound off.
        const std::string label = std::to_string(c.music) + std::to_string(c.sound);
        EXPECT_EQ(musicVolume(), static_cast<float>(c.music)) << label;
        EXPECT_EQ(effectsVolume(), static_cast<float>(c.sound)) << label;
        EXPECT_EQ(title->settingLayer->musicOffMark->isVisible(), c.music == 0) << label;
        EXPECT_EQ(title->settingLayer->soundOffMark->isVisible(), c.sound == 0) << label;
        // The music always starts; only its volume says whether it is heard.
        EXPECT_TRUE(lark::Audio::getInstance().isMusicPlaying()) << label;
    }
}

TEST_F(SettingLayerTest, TogglesAreStoredAndKeptAcrossARestart) {
    SettingLayer* dialog = openSettings();
    pressButton(kMusicButton);
    EXPECT_EQ(musicVolume(), 0.0f);
    EXPECT_EQ(effectsVolume(), 1.0f);  // sound left alone
    EXPECT_TRUE(dialog->musicOffMark->isVisible());
    EXPECT_TRUE(lark::Audio::getInstance().isMusicPlaying());  // goes on, unheard
    pressButton(kSoundButton);
    EXPECT_EQ(effectsVolume(), 0.0f);
    EXPECT_EQ(musicVolume(), 0.0f);
    EXPECT_TRUE(dialog->soundOffMark->isVisible());
    // The fallback of -1 tells a row that was never written from a stored 0.
    EXPECT_EQ(larktest::storedInteger(dataDir(), "isMusicOn", -1), 0);
    EXPECT_EQ(larktest::storedInteger(dataDir(), "isSoundOn", -1), 0);

    // Nothing but the settings button is pressed after this restart, so the silent volumes and
    // both marks can only come from what was stored.
    restart();
    dialog = openSettings();
    EXPECT_EQ(musicVolume(), 0.0f);
    EXPECT_EQ(effectsVolume(), 0.0f);
    EXPECT_TRUE(dialog->musicOffMark->isVisible());
    EXPECT_TRUE(dialog->soundOffMark->isVisible());
    pressButton(kMusicButton);  // audible again from where it is, without a restart
    EXPECT_EQ(musicVolume(), 1.0f);
    EXPECT_FALSE(dialog->musicOffMark->isVisible());
    EXPECT_EQ(lark::Audio::getInstance().getCurrentMusic(), "music/StartSceneMusic01.mp3");

    // Music was switched back on and sound was not, so this second restart shows that turning a
    // switch on is stored as well, and that the two are kept apart.
    restart();
    dialog = openSettings();
    EXPECT_EQ(musicVolume(), 1.0f);
    EXPECT_EQ(effectsVolume(), 0.0f);
    EXPECT_FALSE(dialog->musicOffMark->isVisible());
    EXPECT_TRUE(dialog->soundOffMark->isVisible());
}

TEST_F(SettingLayerTest, ClosingOnlyHidesAndReopeningKeepsTheMarksAndLanguage) {
    SettingLayer* dialog = openSettings();
    pressButton(kSoundButton);
    pressButton(kRight);
    pressButton(kClose);
    EXPECT_FALSE(dialog->isVisible());
    // The title still holds the same dialog object after closing, which is why the marks and the
    // language below need no rebuilding.
    EXPECT_EQ(StartScene::getInstance()->settingLayer, dialog);
    pressButton(kSettingButton);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->soundOffMark->isVisible());
    EXPECT_FALSE(dialog->musicOffMark->isVisible());
    EXPECT_EQ(dialog->languageSprite->getImageName(), "images/SettingDlg/LanguageCN.png");
}

/// What the title screen shows for one language.
void expectTitleIn(const std::string& language, bool partner) {
    // A failed ASSERT leaves only this helper, and the calling test goes on with its next step.
    const StartScene* title = StartScene::getInstance();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(GameData::getInstance()->language, language);
    EXPECT_EQ(title->settingLayer->languageSprite->getImageName(),
              "images/SettingDlg/Language" + language + ".png");
    EXPECT_EQ(title->startButton->getNormalImage(), "images/StartBtn" + language + ".png");
    EXPECT_EQ(title->startButton->getSelectedImage(), "images/StartBtn2" + language + ".png");
    EXPECT_EQ(title->titleSprite->getImageName(), "images/GameNamePic" + language + ".png");
    // This button does not follow the arrows: a title built in TW keeps showing it through CN and
    // EN, and one built in EN still hides it after a step to TW.
    EXPECT_EQ(title->partnerButton->isVisible(), partner) << "kept as the title was built";
    const MoreGameLayer* panel = MoreGameLayer::getInstance();
    ASSERT_NE(panel, nullptr);
    // The first three panel buttons keep one picture in every language. Only the buttons at 3 and
    // 4 carry the language in their path, with the same picture for normal and selected.
    const char* const fixed[] = {"images/MoreGameLayer/ProjectAmberly.png",
                                 "images/MoreGameLayer/ProjectBellwort.png",
                                 "images/MoreGameLayer/ProjectElsket.png"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(panel->panelButtons[static_cast<std::size_t>(i)]->getNormalImage(), fixed[i]);
    EXPECT_EQ(panel->panelButtons[3]->getNormalImage(),
              "images/MoreGameLayer/moregames_Btn" + language + ".png");
    EXPECT_EQ(panel->panelButtons[3]->getSelectedImage(),
              "images/MoreGameLayer/moregames_Btn" + language + ".png");
    EXPECT_EQ(panel->panelButtons[4]->getNormalImage(),
              "images/MoreGameLayer/share_Btn" + language + ".png");
    EXPECT_EQ(panel->panelButtons[4]->getSelectedImage(),
              "images/MoreGameLayer/share_Btn" + language + ".png");
}

TEST_F(SettingLayerTest, LanguageArrowsCycleBothWaysAndTheTitleFollowsAtOnce) {
    const struct {
        const char* built;  // the language the title was built in
        const char* arrow;
        // Three steps make a full circle, so each row ends in the language it was built in. Right
        // runs TW, CN, EN and back to TW; left runs the same ring backwards.
        const char* steps[3];
    } cases[] = {
        {"TW", kRight, {"CN", "EN", "TW"}},
        {"TW", kLeft, {"EN", "CN", "TW"}},
        {"EN", kRight, {"TW", "CN", "EN"}},
        {"CN", kLeft, {"TW", "EN", "CN"}},
    };
    for (const auto& c : cases) {
        // The language goes into the store and not into GameData, and before the title is opened,
        // so the first expectTitleIn proves that opening picks up the stored row.
        GameData::getInstance()->resetRunFields();
        lark::KeyValueStore::getInstance().setStringForKey("Language", c.built);
        lark::KeyValueStore::getInstance().flush();
        openSettings();
        const bool partner = std::string(c.built) == "TW";
        expectTitleIn(c.built, partner);
        for (const char* language : c.steps) {
            pressButton(c.arrow);
            // The checks sit in a shared helper, so its failures would all point at the same
            // lines; the trace adds the row and the step, such as "TW", the right arrow and "CN".
            SCOPED_TRACE(std::string(c.built) + " " + c.arrow + " -> " + language);
            expectTitleIn(language, partner);
            // The row is compared with its type as well as its value. The outer parentheses are
            // needed because the macro would otherwise split its arguments at the comma inside the
            // braces.
            EXPECT_EQ(larktest::readStoredRow(dataDir(), "Language"),
                      (larktest::StoredRow{"text", language}));
            // The start button shows the language's picture where a finger finds it.
            EXPECT_TRUE(larktest::buttonShown(std::string("images/StartBtn") + language + ".png"));
        }
    }
}

TEST_F(SettingLayerTest, AnUnknownLanguageStaysAndIsStillStored) {
    openSettings();
    // Set in memory once the title is up, so that the arrows themselves meet a language outside
    // their ring.
    GameData::getInstance()->language = "FR";
    for (const char* arrow : {kRight, kLeft}) {
        pressButton(arrow);
        EXPECT_EQ(GameData::getInstance()->language, "FR") << arrow;
        EXPECT_EQ(larktest::readStoredRow(dataDir(), "Language"),
                  (larktest::StoredRow{"text", "FR"}))
            << arrow;
    }
}

TEST_F(SettingLayerTest, ALanguageStepWithoutAPanelStillShowsOnTheTitleAndIsStored) {
    StartScene* title = openTitle();
    // Removing a child changes the list being walked, so the loop has to stop right after the
    // removal.
    for (lark::Node* child : title->getChildren()) {
        if (dynamic_cast<MoreGameLayer*>(child) != nullptr) {
            child->removeFromParent();
            break;
        }
    }
    // The test only means something if no panel can be reached when the arrow is pressed.
    ASSERT_EQ(MoreGameLayer::getInstance(), nullptr);
    pressButton(kSettingButton);
    pressButton(kRight);
    EXPECT_EQ(title->startButton->getNormalImage(), "images/StartBtnCN.png");
    EXPECT_EQ(larktest::readStoredRow(dataDir(), "Language"), (larktest::StoredRow{"text", "CN"}));
}

// Taps on the open dialog's picture must not reach the start or partner buttons beneath it;
// taps beside it still do.
TEST_F(SettingLayerTest, DialogPictureKeepsTheTapsThatLandOnIt) {
    // The title is created directly with its own callback, so a tap that reaches the start button
    // raises a counter instead of changing the scene.
    int toZones = 0;
    auto* scene = lark::Scene::create();
    StartScene* title =
        StartScene::create({.toZoneScene = [&toZones] { ++toZones; }, .openFreeCoins = {}});
    scene->addChild(title);
    director().runWithScene(scene);
    runFrames(1);
    pressButton(kSettingButton);
    ASSERT_TRUE(title->settingLayer->isVisible());

    const bot::PixelRect dialog = larktest::pictureRect(kDialogPicture);
    const lark::Vec2 start = larktest::buttonCentre("images/StartBtnTW.png");
    // Without this check the zero below could merely mean that the tap had missed the dialog's
    // picture.
    ASSERT_TRUE(dialog.contains(start));
    tap(start.x, start.y);
    EXPECT_EQ(toZones, 0);

    // The partner button's corner that the dialog covers.
    const bot::PixelRect partner = bot::look(scene).button("images/vexa_icon.png")->rect;
    // The overlap's upper left corner is at the larger left edge and the smaller top edge, as y
    // grows upwards. With lefts of 10 and 50 and tops of 90 and 100, the tap lands at 54, 86, four
    // pixels inside both pictures.
    const lark::Vec2 covered{static_cast<float>(std::max(partner.left, dialog.left) + 4),
                             static_cast<float>(std::min(partner.top, dialog.top) - 4)};
    ASSERT_TRUE(dialog.contains(covered) && partner.contains(covered));
    tap(covered.x, covered.y);
    EXPECT_EQ(hostCalls("OpenVexa"), 0);
    // Same height, but at the partner button's own left edge, which the dialog leaves free. The
    // count going from 0 to 1 shows that the button does answer, so the earlier zero was the
    // dialog's doing.
    const lark::Vec2 uncovered{static_cast<float>(partner.left + 4), covered.y};
    ASSERT_FALSE(dialog.contains(uncovered));
    tap(uncovered.x, uncovered.y);
    EXPECT_EQ(hostCalls("OpenVexa"), 1);
    EXPECT_TRUE(title->settingLayer->isVisible());

    // The same point as the first tap now reaches the start button, so a hidden dialog keeps no
    // taps.
    pressButton(kClose);
    tap(start.x, start.y);
    EXPECT_EQ(toZones, 1);
}

}  // namespace
