/*
 * Writes small files into the test's asset folder, asks for them by relative name through sprites,
 * labels, animations and audio, and checks both the result and the events logged on the way. A
 * picture that is missing or refused gives a null sprite, while a label survives a missing font
 * and a sound call a missing file. Such a failure is logged as a missing_asset event with the name
 * asked for, once per name even when the picture is requested again.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Scene.h"
#include "engine/core/Texture.h"
#include "engine/services/Audio.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/Animate.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace lark;

class AssetLoadingTest : public larktest::EngineTest {};

// The size comes from the picture's header, so writing a header is enough for a sprite to load.
TEST_F(AssetLoadingTest, SpriteTakesTheImageSizeFromTheFile) {
    larktest::writePngHeader(assets() / "images/LogicMap/12.png", 210, 140);
    Sprite* sprite = Sprite::create("images/LogicMap/12.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), (Size{210, 140}));
    EXPECT_EQ(sprite->getImageName(), "images/LogicMap/12.png");
}

TEST_F(AssetLoadingTest, MissingImageYieldsNullAndIsReportedOnce) {
    EXPECT_EQ(Sprite::create("images/Nowhere.png"), nullptr);
    EXPECT_EQ(Sprite::create("images/Nowhere.png"), nullptr);
    // Both attempts fail, but the second adds no event.
    const auto missing = events("missing_asset");
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].text("name"), "images/Nowhere.png");
}

TEST_F(AssetLoadingTest, PicturesLargerThanTheLimitAreRefusedAsMissing) {
    // Only a header that claims 60000 x 60000 pixels (about 14 GB once decoded).
    std::filesystem::copy_file(LARKSPAN_SOURCE_DIR "/tests/engine/fixtures/huge-header.png",
                               assets() / "huge.png");
    larktest::writeTextFile(assets() / "text.png", "not a picture at all");
    // The limit holds for each side, not for the area: 4096 x 4096 loads, while 4097 x 1 is
    // refused despite having far fewer pixels.
    const struct {
        const char* name;
        int width;  // 0: the file is already there
        int height;
        bool loads;
    } cases[] = {
        {"square.png", kMaxPictureSide, kMaxPictureSide, true},
        {"wide.png", kMaxPictureSide + 1, 1, false},
        {"tall.png", 1, kMaxPictureSide + 1, false},
        {"huge.png", 0, 0, false},
        {"text.png", 0, 0, false},
    };
    for (const auto& c : cases) {
        if (c.width > 0)
            larktest::writePngHeader(assets() / c.name, c.width, c.height);
        EXPECT_EQ(Sprite::create(c.name) != nullptr, c.loads) << c.name;
        // Asks again so that the lists below also prove that a repeated request logs neither a
        // second event nor a second reason.
        EXPECT_EQ(Sprite::create(c.name) != nullptr, c.loads) << c.name;
    }
    std::vector<std::string> missing;
    for (const auto& event : events("missing_asset"))
        missing.push_back(event.text("name"));
    // In the order of the first request. square.png is absent because it loaded.
    EXPECT_EQ(missing, (std::vector<std::string>{"wide.png", "tall.png", "huge.png", "text.png"}));
    std::vector<std::string> reasons;
    for (const auto& event : events("log")) {
        // Keeps the lines that give a reason for refusing a picture, so other log output cannot
        // upset the comparison.
        if (event.text("text").find("not loaded") != std::string::npos)
            reasons.push_back(event.text("text"));
    }
    EXPECT_EQ(reasons, (std::vector<std::string>{
                           "wide.png is 4097 x 1, larger than 4096 on a side; not loaded",
                           "tall.png is 1 x 4097, larger than 4096 on a side; not loaded",
                           "huge.png is 60000 x 60000, larger than 4096 on a side; not loaded",
                           "text.png is no PNG picture; not loaded",
                       }));
}

TEST_F(AssetLoadingTest, NamesCannotLeaveTheAssetRoot) {
    larktest::writeTextFile(assets() / "inside.txt", "x");
    // Shows that the file can be found by its plain name, so the empty paths below are due to the
    // form of the names.
    EXPECT_FALSE(FileUtils::getInstance().fullPathForFilename("inside.txt").empty());
    // In "a/../../inside.txt" the first .. only returns to the root and the second one leaves it,
    // so looking at the start of a name would not be enough.
    for (const char* name : {"", "../inside.txt", "/etc/passwd", "a/../../inside.txt"}) {
        EXPECT_TRUE(FileUtils::getInstance().fullPathForFilename(name).empty()) << name;
    }
}

TEST_F(AssetLoadingTest, ReplacingAPictureKeepsTheOldOneWhenTheNewIsMissing) {
    larktest::writePngHeader(assets() / "a.png", 10, 10);
    larktest::writePngHeader(assets() / "b.png", 20, 30);
    Sprite* sprite = Sprite::create("a.png");
    EXPECT_TRUE(sprite->setTexture("b.png"));
    EXPECT_EQ(sprite->getContentSize(), (Size{20, 30}));
    EXPECT_FALSE(sprite->setTexture("c.png"));
    // The failed call reports false and leaves the sprite with the picture of the last successful
    // one.
    EXPECT_EQ(sprite->getImageName(), "b.png");
}

TEST_F(AssetLoadingTest, AnimationShowsFramesThenThePictureFromBefore) {
    for (const char* name : {"rest.png", "head1.png", "head2.png"}) {
        larktest::writePngHeader(assets() / name, 108, 108);
    }
    Scene* scene = Scene::create();
    director().runWithScene(scene);
    Sprite* head = Sprite::create("rest.png");
    scene->addChild(head);
    runFrames(1);
    // Two pictures of 0.1 s shown four times over make 0.8 s.
    head->runAction(Animate::create({{"head1.png", "head2.png"}, 0.1, 4}));
    runFrames(1);
    EXPECT_EQ(head->getImageName(), "head1.png");
    // With the frame before, about 0.117 s has passed, which is inside the second picture's time.
    runSeconds(0.1);
    EXPECT_EQ(head->getImageName(), "head2.png");
    runSeconds(0.7);  // 0.8 s in all
    // About 0.817 s has passed. The animation names only the two heads, so the picture from before
    // it has to be remembered and put back.
    EXPECT_EQ(head->getImageName(), "rest.png");
}

TEST_F(AssetLoadingTest, LabelKeepsItsTextAndSizesItself) {
    Label* label = Label::createWithSystemFont("300", "", 40);
    EXPECT_EQ(label->getString(), "300");
    EXPECT_GT(label->getContentSize().width, 0);
    // Text outside ASCII has to come back unchanged.
    label->setString("恭喜獲得945金幣");
    EXPECT_EQ(label->getText(), "恭喜獲得945金幣");
    Label* missingFont = Label::createWithTTF("x", "fonts/None.otf", 30);
    EXPECT_EQ(missingFont->getString(), "x");
    // The missing font is logged, yet the label above still exists and holds its text.
    EXPECT_EQ(events("missing_asset").size(), 1u);
}

TEST_F(AssetLoadingTest, AudioLogsEveryCallAndSurvivesMissingFiles) {
    // Three bytes are enough: the file has to exist, and nothing here decodes it.
    larktest::writeTextFile(assets() / "music/Title.mp3", "mp3");
    auto& sound = Audio::getInstance();
    sound.playBackgroundMusic("music/Title.mp3", true);
    sound.pauseBackgroundMusic();
    sound.resumeBackgroundMusic();
    sound.setBackgroundMusicVolume(0.0f);
    sound.setEffectsVolume(1.0f);
    sound.playEffect("sound/Missing.wav");
    const auto music = events("music");
    // Play, pause and resume log one event each.
    ASSERT_EQ(music.size(), 3u);
    // Compares from the type field on, so whatever the event writes before it does not matter.
    EXPECT_EQ(music[0].toJson().substr(music[0].toJson().find("\"type\"")),
              R"("type":"music","op":"play","file":"music/Title.mp3","loop":true})");
    EXPECT_EQ(music[1].text("op"), "pause");
    const auto volumes = events("volume");
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_EQ(volumes[0].text("channel"), "music");
    EXPECT_EQ(volumes[0].text("value"), "0.0");
    // The call is logged as an effect even though its file is missing, and the missing file is
    // logged besides. at(0) throws when there is no event, which fails the test instead of reading
    // past the end.
    EXPECT_EQ(events("effect").at(0).text("file"), "sound/Missing.wav");
    EXPECT_EQ(events("missing_asset").at(0).text("name"), "sound/Missing.wav");
    EXPECT_EQ(audio().musicVolume, 0.0f);
    // The audio backend is given the full path, while the events above carry the name as the
    // caller wrote it.
    EXPECT_EQ(audio().calls.front(), "playMusic " + (assets() / "music/Title.mp3").string());
}

}  // namespace
