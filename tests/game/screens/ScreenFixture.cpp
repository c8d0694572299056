/*
 * Gives screen tests a filled asset folder, ways to open the zone and stage screens, and queries
 * for what is on show. SetUp() prepares files and language, the open functions start a scene and
 * run one frame, and pictures() and labels() then walk the running scene in drawing order. A scene
 * must therefore be open before any query or press. Effects are read from the event log, with
 * effectsSeen_ marking how far it has been consumed.
 */
#include "tests/game/screens/ScreenFixture.h"

#include <algorithm>
#include <filesystem>

#include "engine/services/KeyValueStore.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Sprite.h"
#include "game/flow/Navigation.h"
#include "game/record/GameData.h"
#include "game/record/ZonePages.h"

namespace larktest {

namespace fs = std::filesystem;

void ScreenTest::SetUp() {
    GameSceneTest::SetUp();
    const fs::path shipped = fs::path(LARKSPAN_ASSET_DIR);
    for (const char* folder : {"images", "fonts"}) {
        for (const auto& entry : fs::directory_iterator(shipped / folder)) {
            const fs::path target = assets() / folder / entry.path().filename();
            // Files already in place are kept, so what the base fixture put there wins over the
            // shipped picture. Subfolders are skipped.
            if (entry.is_regular_file() && !fs::exists(target)) {
                fs::create_directories(target.parent_path());
                fs::copy_file(entry.path(), target);
            }
        }
    }
    // These files hold just the word "sound": they exist under the right names but contain no
    // audio.
    for (const char* sound : {"sound/BtnStage.wav", "sound/BtnStartZone.wav", "sound/StartTW.wav",
                              "sound/StartCN.wav", "music/StartSceneMusic01.mp3"}) {
        writeTextFile(assets() / sound, "sound");
    }
    GameData::getInstance()->language = "TW";
}

void ScreenTest::setProgress(int zone, int progress) {
    lark::KeyValueStore::getInstance().setIntegerForKey("iUserStageZone" + std::to_string(zone),
                                                        progress);
    lark::KeyValueStore::getInstance().flush();
}

void ScreenTest::openZones() {
    director().runWithScene(createZoneScene());
    runFrames(1);
}

void ScreenTest::openStages(int zone) {
    // The scene factory takes no zone, so the current zone and its page count have to be set
    // before the scene is created.
    GameData::getInstance()->currentZone = zone;
    countZonePages(zone);
    director().runWithScene(createStageSelectionScene());
    runFrames(1);
}

std::vector<SeenPicture> ScreenTest::pictures(const std::string& picture) {
    const std::vector<lark::Node*> order = bot::drawOrder(director().getRunningScene());
    std::vector<SeenPicture> out;
    for (lark::Node* node : order) {
        const bool shown = dynamic_cast<lark::Sprite*>(node) != nullptr ||
                           dynamic_cast<lark::MenuItemImage*>(node) != nullptr;
        // A button's own picture sprites repeat its name; the button stands for them.
        if (!shown || dynamic_cast<lark::MenuItemImage*>(node->getParent()) != nullptr)
            continue;
        if (node->getImageName() == picture)
            out.push_back({picture, bot::screenRect(*node)});
    }
    return out;
}

std::vector<std::pair<std::string, lark::Vec2>> ScreenTest::labels() {
    const std::vector<lark::Node*> order = bot::drawOrder(director().getRunningScene());
    std::vector<std::pair<std::string, lark::Vec2>> out;
    for (lark::Node* node : order) {
        if (auto* label = dynamic_cast<lark::Label*>(node)) {
            const lark::Size size = label->getContentSize();
            const lark::Vec2 anchor = label->getAnchorPoint();
            out.emplace_back(
                label->getString(),
                label->convertToWorldSpace({size.width * anchor.x, size.height * anchor.y}));
        }
    }
    return out;
}

void ScreenTest::pressButton(const std::string& picture) {
    const bot::SeenButton* button = bot::look(director().getRunningScene()).button(picture);
    // A failed ASSERT leaves this function but not the calling test, which goes on without the
    // tap.
    ASSERT_NE(button, nullptr) << picture;
    const lark::Vec2 at = bot::centre(button->rect);
    tap(at.x, at.y);
}

std::vector<SeenPicture> ScreenTest::stageButtonsOnScreen() {
    std::vector<SeenPicture> out;
    for (const char* picture : {"images/YellowBtn.png", "images/LockStage.png"}) {
        for (const SeenPicture& seen : pictures(picture)) {
            const lark::Vec2 c = bot::centre(seen.rect);
            // Buttons of neighbouring pages can be in the scene but outside the 720 by 1136
            // screen; the centre decides, and a centre at x = 720 is already out.
            if (c.x >= 0 && c.x < 720 && c.y >= 0 && c.y < 1136)
                out.push_back(seen);
        }
    }
    std::sort(out.begin(), out.end(), [](const SeenPicture& a, const SeenPicture& b) {
        // Gives reading order, since a larger top is higher up: rows from the top down, each from
        // left to right, with open and locked stages mixed.
        return a.rect.top != b.rect.top ? a.rect.top > b.rect.top : a.rect.left < b.rect.left;
    });
    return out;
}

std::vector<std::string> ScreenTest::effectsPlayed() {
    const auto all = events("effect");
    std::vector<std::string> out;
    // Returns what was played since the previous call: with 3 effects seen and 5 logged, the last
    // 2. Calling it once before an action discards earlier sounds.
    for (std::size_t i = effectsSeen_; i < all.size(); ++i)
        out.push_back(all[i].text("file"));
    effectsSeen_ = all.size();
    return out;
}

}  // namespace larktest
