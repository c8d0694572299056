// Every box the game opens, in each language, shows its whole text inside its panel and
// its panel inside the window (on the null renderer's font; the SDL suite checks real ones).
#include <gtest/gtest.h>

#include "engine/ui/Label.h"
#include "engine/ui/MessageBox.h"
#include "tests/game/content/ShownTexts.h"
#include "tests/support/EngineTest.h"
#include "tests/support/ShownText.h"

namespace {

using larktest::contains;
using larktest::worldRect;

// The fixture adds nothing of its own; it supplies the renderer, the frames and the taps used
// below.
class MessageBoxTextsTest : public larktest::SceneTest {};

TEST_F(MessageBoxTextsTest, EveryBoxFitsItsPanelAndThePanelTheWindowInEveryLanguage) {
    const lark::Rect window{{0, 0}, {720, 1136}};
    for (const std::string_view language : larktest::kLanguages) {
        std::vector<BoxText> boxes = larktest::messageBoxTexts(language);
        // Guards against a nearly empty list, which would let the loop below pass without checking
        // much. With a text for every box the list holds 31: 11 purchases, 11 other boxes and 9
        // error texts.
        EXPECT_GT(boxes.size(), 20u) << language;
        const std::vector<BoxText> host = larktest::hostMessageBoxTexts();
        EXPECT_GE(host.size(), 3u);
        boxes.insert(boxes.end(), host.begin(), host.end());
        for (const BoxText& box : boxes) {
            lark::showMessageBox(box.text, box.title);
            runFrames(1);
            const lark::MessageBox* shown = lark::messageBoxes().current();
            ASSERT_NE(shown, nullptr);
            const lark::Rect panel = worldRect(*shown->getPanel());
            EXPECT_TRUE(contains(window, panel)) << box.text;
            EXPECT_TRUE(contains(panel, worldRect(*shown->getTitleLabel()))) << box.title;
            EXPECT_TRUE(contains(panel, worldRect(*shown->getTextLabel()))) << box.text;
            // A shortened label would still lie inside the panel, so the rectangles alone cannot
            // prove that the whole text shows. The ellipsis is the sign of a cut.
            const std::string lines = larktest::shownText(renderer(), *shown->getTextLabel());
            EXPECT_EQ(lines.find("\u2026"), std::string::npos) << box.text << " was cut";
            // Each box is closed before the next is opened, so current() in the next round is the
            // box just shown.
            const lark::Vec2 ok = shown->getButtonCenter();
            tap(ok.x, ok.y);
            EXPECT_FALSE(lark::messageBoxes().isShowing()) << box.text;
        }
    }
}

}  // namespace
