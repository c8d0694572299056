// A still game screen is shown once; a host's credit brings exactly the pictures it changes.

#include <gtest/gtest.h>

#include <thread>

#include "engine/services/TaskQueue.h"
#include "engine/ui/Label.h"
#include "engine/ui/MessageBox.h"
#include "game/record/GameData.h"
#include "platform/HostCallbacks.h"
#include "tests/game/play/GameSceneFixture.h"

namespace {

using testing_stage::StageText;

class IdleGameScreenTest : public larktest::GameSceneTest {
  protected:
    int presentsOver(double seconds) {
        const int before = renderer().framesPresented();
        runSeconds(seconds);
        return renderer().framesPresented() - before;
    }
};

TEST_F(IdleGameScreenTest, AHostCreditPresentsTheNewBalanceOnceAndNothingMore) {
    GameData::getInstance()->language = "TW";
    writeZone(1, {StageText("1").logic(11, 0, "100").logic(2, 5, "1")});
    ASSERT_NE(openStage(1, 1), nullptr);
    EXPECT_EQ(presentsOver(2), 0);

    std::thread host([] { postPaySuccess(945); });
    host.join();
    // The credit, its message box and the coin label all come in the frame after.
    EXPECT_EQ(presentsOver(1.0 / 60), 1);
    EXPECT_EQ(scene_->coinLabel->getString(), "1245");
    EXPECT_TRUE(lark::messageBoxes().isShowing());
    EXPECT_EQ(presentsOver(2), 0);

    lark::messageBoxes().dismiss();
    EXPECT_EQ(presentsOver(2), 1);
    EXPECT_EQ(scene_->getStillRedrawCount(), 1);  // nothing of it touched the board

    // Work from the host that changes nothing on screen brings no picture.
    lark::mainThreadTasks().post([] {});
    EXPECT_EQ(presentsOver(1), 0);
}

}  // namespace
