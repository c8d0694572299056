// The finished figure's moment: from the winning move until the result or finish dialog
// opens, the covered figure is outlined above the pieces; it is gone under the dialog and on
// the next stage, and the win keeps its timing and sounds.
#include "game/play/WinHighlight.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/dialogs/FinishLayer.h"
#include "game/dialogs/ResultLayer.h"
#include "game/play/CellOutline.h"
#include "tests/game/play/BotBoardView.h"
#include "tests/game/play/GameSceneFixture.h"

namespace {

using testing_stage::StageText;

class WinHighlightTest : public larktest::GameSceneTest {
  protected:
    /// A stage whose figure is a 2 x 2 square at rows 10-11, columns 0-1, with a one-cell piece
    /// (101) and a square piece (102) that covers the figure.
    static StageText squareStage(int n) {
        return StageText(std::to_string(n))
            .logic(10, 0, "100")
            .logic(10, 1, "100")
            .logic(11, 0, "100")
            .logic(11, 1, "100")
            .logic(2, 5, "28")
            .logic(2, 0, "1")
            .answer(11, 0, "28");
    }
    bool dialogShown() const {
        return dialog<ResultLayer>() != nullptr || dialog<FinishLayer>() != nullptr;
    }
    /// True when every node of the highlight is drawn after every piece.
    bool drawnAboveThePieces() {
        const std::vector<lark::Node*> order = bot::drawOrder(director().getRunningScene());
        std::size_t lastPiece = 0, firstHighlight = order.size();
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (dynamic_cast<SpriteCube*>(order[i]) != nullptr && !order[i]->isStill())
                lastPiece = i;
            for (const lark::Node* n = order[i]; n != nullptr; n = n->getParent()) {
                if (dynamic_cast<const WinHighlight*>(n) != nullptr)
                    firstHighlight = std::min(firstHighlight, i);
            }
        }
        return firstHighlight < order.size() && firstHighlight > lastPiece;
    }
};

TEST_F(WinHighlightTest, TheFigureShowsFromTheWinningMoveUntilTheDialogOpens) {
    const struct {
        const char* name;
        int stages;  ///< the zone's length: the square stage is its first, a last one its
                     ///< second, so clearing the first opens the result
        bool finish;
    } cases[] = {{"result", 3, false}, {"finish", 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<StageText> zone = {squareStage(1)};
        for (int n = 2; n <= c.stages; ++n)
            zone.push_back(oneCellStage(n));
        writeZone(1, zone);
        openStage(1, 1);
        movePieceTo(101, 11, 1);  // on the figure, not yet covering it
        ASSERT_EQ(WinHighlight::of(*scene_), nullptr);
        const std::size_t effectsBefore = events("effect").size();
        movePieceTo(102, 11, 0);

        const WinHighlight* shown = WinHighlight::of(*scene_);
        ASSERT_NE(shown, nullptr);
        std::vector<board::Cell> cells = shown->cells();
        std::sort(cells.begin(), cells.end(), [](board::Cell a, board::Cell b) {
            return a.row != b.row ? a.row < b.row : a.col < b.col;
        });
        EXPECT_EQ(cells, (std::vector<board::Cell>{{10, 0}, {10, 1}, {11, 0}, {11, 1}}));
        EXPECT_TRUE(drawnAboveThePieces());
        // It stays through the wait, the board uncovered, until the frame the dialog opens.
        int frames = 1;
        while (!dialogShown() && frames < 60) {
            EXPECT_NE(WinHighlight::of(*scene_), nullptr) << "frame " << frames;
            runFrames(1);
            ++frames;
        }
        ASSERT_TRUE(dialogShown());
        EXPECT_NEAR(frames / 60.0, 0.3, 0.05);
        EXPECT_EQ(WinHighlight::of(*scene_), nullptr);
        EXPECT_EQ(events("effect").size(), effectsBefore + 1);  // the result's sound alone
        EXPECT_EQ(events("effect").back().text("file"), "sound/ResultLayer.wav");
        // The stage built beneath the dialog shows none either.
        runFrames(2);
        EXPECT_EQ(scene_->gameStatus, GameStatus::Playing);
        EXPECT_EQ(WinHighlight::of(*scene_), nullptr);
    }
}

// The outline is gold on a dark rim round the figure's edge, and the cells brighten at once
// and stay lighter until the dialog.
TEST_F(WinHighlightTest, OutlinesTheFigureAndBrightensItsCells) {
    writeZone(1, {squareStage(1), oneCellStage(2)});
    openStage(1, 1);
    movePieceTo(101, 11, 1);
    movePieceTo(102, 11, 0);
    const WinHighlight* shown = WinHighlight::of(*scene_);
    ASSERT_NE(shown, nullptr);
    const CellOutline* outline = nullptr;
    std::vector<const lark::Node*> washes;
    for (const lark::Node* child : shown->getChildren()) {
        if (const auto* found = dynamic_cast<const CellOutline*>(child)) {
            outline = found;
        } else {
            washes.push_back(child);
        }
    }
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->cells(), scene_->getPlay().targets());
    ASSERT_EQ(washes.size(), 4u);
    runSeconds(0.1);
    for (const lark::Node* wash : washes) {
        EXPECT_GE(wash->getOpacity(), 80);
        const bot::PixelRect at = bot::screenRect(*wash);
        const board::Cell cell =
            board::cellAtPosition(static_cast<float>(at.left), static_cast<float>(at.bottom));
        EXPECT_NE(std::find(outline->cells().begin(), outline->cells().end(), cell),
                  outline->cells().end());
    }
    runSeconds(0.15);
    ASSERT_NE(WinHighlight::of(*scene_), nullptr);
    for (const lark::Node* wash : washes)
        EXPECT_GT(wash->getOpacity(), 0);
}

}  // namespace
