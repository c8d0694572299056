/*
 * Gives the coin dialogs a screen to open on and a host that notes each call, then finds and taps
 * their buttons by picture. The test and the installed host share one HostRecord, so answers set
 * in a test take effect at the next call and the calls can be read at any time.
 */
#include "tests/game/coins/CoinsFixture.h"

#include <algorithm>

#include "engine/ui/MessageBox.h"
#include "game/record/GameData.h"
#include "tests/support/StoredOnDisk.h"

namespace larktest {

int HostRecord::count(const std::string& method) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), method));
}

lark::HostCallResult RecordingHost::call(const std::string& method, lark::HostSignature signature) {
    record_->calls.push_back(method);
    // A call without a result is recorded like the others, but its answer is not looked up.
    if (signature == lark::HostSignature::VoidVoid)
        return {true, 0};
    // A lookup with find leaves the answers as the test set them; an unknown method gives 0.
    const auto it = record_->answers.find(method);
    return {true, it == record_->answers.end() ? 0 : it->second};
}

void CoinsTest::SetUp() {
    SceneTest::SetUp();
    useAssetRoot(LARKSPAN_ASSET_DIR);
    GameData::getInstance()->resetRunFields();
    GameData::getInstance()->language = "TW";
    lark::messageBoxes().clear();
    host_ = std::make_shared<HostRecord>();
    lark::installHostCaller(std::make_unique<RecordingHost>(host_));
    screen_ = lark::Layer::create();
    scene()->addChild(screen_, 1);
    runFrames(1);
}

void CoinsTest::TearDown() {
    lark::installHostCaller(nullptr);
    lark::messageBoxes().clear();
    SceneTest::TearDown();
}

std::optional<bot::SeenButton> CoinsTest::findButton(const std::string& picture) const {
    const bot::BoardView view = bot::look(lark::Director::getInstance()->getRunningScene());
    // The button belongs to the local view, so a copy is returned.
    if (const bot::SeenButton* button = view.button(picture))
        return *button;
    return std::nullopt;
}

// A failed assertion leaves only this function; the calling test runs on.
void CoinsTest::press(const std::string& picture) {
    // A box on screen would take the tap.
    ASSERT_FALSE(lark::messageBoxes().isShowing()) << "a box hides " << picture;
    const auto button = findButton(picture);
    ASSERT_TRUE(button) << picture;
    const lark::Vec2 at = bot::centre(button->rect);
    tap(at.x, at.y);
}

int CoinsTest::coinsOnDisk() const {
    return storedInteger(dataDir(), "iUserCoin", 300);
}

std::vector<std::string> CoinsTest::takeBoxes() {
    std::vector<std::string> out;
    lark::MessageBoxQueue& boxes = lark::messageBoxes();
    while (boxes.isShowing()) {
        // The box is read before dismiss, which takes it off the queue.
        out.push_back(boxes.current()->getTitle() + "|" + boxes.current()->getMessage());
        boxes.dismiss();
    }
    return out;
}

}  // namespace larktest
