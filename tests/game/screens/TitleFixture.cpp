/*
 * Runs the title scene for tests and drives it by picture file name. The lookups start from the
 * director's running scene on each call, so they see what is shown at that moment and keep nothing
 * between calls. SetUp fills the asset root before a test builds a title; openTitle then runs the
 * scene, and pressButton turns a picture into a point and taps there. After restart an empty scene
 * is running, so openTitle has to be called again before the next lookup.
 */
#include "tests/game/screens/TitleFixture.h"

#include "engine/core/Scene.h"
#include "engine/services/Audio.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Sprite.h"
#include "game/flow/Navigation.h"
#include "game/record/GameData.h"

namespace larktest {

namespace fs = std::filesystem;

void copyTitleAssets(const fs::path& root) {
    const fs::path shipped = LARKSPAN_ASSET_DIR;
    for (const char* folder : {"images/SettingDlg", "images/MoreGameLayer"}) {
        // fs::copy makes only the last folder of its target, so "images" has to exist first.
        fs::create_directories(root / folder);
        fs::copy(shipped / folder, root / folder,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    for (const char* file :
         {"images/StartPageBG.png",   "images/Light.png",         "images/LogoPic.png",
          "images/vexa_icon.png",     "images/StartHead1.png",    "images/StartHead2.png",
          "images/StartHead3.png",    "images/StartHead4.png",    "images/StartBtnTW.png",
          "images/StartBtnCN.png",    "images/StartBtnEN.png",    "images/StartBtn2TW.png",
          "images/StartBtn2CN.png",   "images/StartBtn2EN.png",   "images/GameNamePicTW.png",
          "images/GameNamePicCN.png", "images/GameNamePicEN.png", "music/StartSceneMusic01.mp3",
          "sound/StartCN.wav",        "sound/StartTW.wav"}) {
        // copy_file makes no folders; "music" and "sound" come into being here.
        fs::create_directories((root / file).parent_path());
        fs::copy_file(shipped / file, root / file, fs::copy_options::overwrite_existing);
    }
}

bool buttonShown(const std::string& picture) {
    return bot::look(lark::Director::getInstance()->getRunningScene()).button(picture) != nullptr;
}

lark::Vec2 buttonCentre(const std::string& picture) {
    const bot::BoardView view = bot::look(lark::Director::getInstance()->getRunningScene());
    const bot::SeenButton* button = view.button(picture);
    EXPECT_NE(button, nullptr) << picture << " is not shown";
    // EXPECT_NE records the failure but does not return, so the null case still needs a value.
    return button != nullptr ? bot::centre(button->rect) : lark::Vec2{-1, -1};
}

namespace {

// Searches depth first, a node before its children. An invisible node ends the search of its whole
// subtree, so a sprite under a hidden parent does not count as shown.
const lark::Sprite* findPicture(const lark::Node* node, const std::string& picture) {
    if (!node->isVisible())
        return nullptr;
    const auto* sprite = dynamic_cast<const lark::Sprite*>(node);
    if (sprite != nullptr && sprite->getImageName() == picture)
        return sprite;
    for (const lark::Node* child : node->getChildren()) {
        if (const lark::Sprite* found = findPicture(child, picture))
            return found;
    }
    return nullptr;
}

}  // namespace

bot::PixelRect pictureRect(const std::string& picture) {
    const lark::Node* scene = lark::Director::getInstance()->getRunningScene();
    // Without a running scene the result is null too, which fails the check below instead of
    // crashing.
    const lark::Sprite* sprite = scene != nullptr ? findPicture(scene, picture) : nullptr;
    EXPECT_NE(sprite, nullptr) << picture << " is not shown";
    return sprite != nullptr ? bot::screenRect(*sprite) : bot::PixelRect{};
}

void TitleSceneTest::SetUp() {
    EngineTest::SetUp();
    GameData::getInstance()->resetRunFields();
    copyTitleAssets(assets());
}

StartScene* TitleSceneTest::openTitle() {
    director().runWithScene(createTitleScene());
    runFrames(1);
    return StartScene::getInstance();
}

void TitleSceneTest::pressButton(const std::string& picture) {
    const lark::Vec2 at = buttonCentre(picture);
    tap(at.x, at.y);
}

void TitleSceneTest::restart() {
    // The old title goes first, as it would with its process.
    director().replaceScene(lark::Scene::create());
    // The frame carries out the replacement while the store is still open.
    runFrames(1);
    auto& store = lark::KeyValueStore::getInstance();
    store.close();
    GameData::getInstance()->resetRunFields();
    lark::Audio::getInstance().reset();
    // Set after the reset, so that the reset cannot undo it.
    lark::Audio::getInstance().setDevice(&audio());
    store.open(dataDir().string());
}

}  // namespace larktest
