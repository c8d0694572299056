// Hints bought through the hint button on a real game scene: the price and its box in each
// language, the order the answer map gives, the picture under the pieces, and no sale that
// shows nothing or comes when the stage is not in play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Label.h"
#include "engine/ui/MessageBox.h"
#include "game/play/GameScene.h"
#include "game/record/GameData.h"
#include "tests/game/play/GameSceneFixture.h"

namespace {

using testing_stage::StageText;

constexpr const char* kHintButton = "images/HintBtn.png";

// Gives the hint tests their view of a scene: the coin balance, the hint pictures on the board,
// and counts read from the event log. The log keeps growing while a test runs, so hint lines are
// counted against a stored baseline.
class HintTest : public larktest::GameSceneTest {
  protected:
    // The record takes a change and not a total, so the current balance is subtracted: from 300
    // coins, setCoins(49) passes -251.
    void setCoins(int coins) { data().setUserCoinDiff(coins - data().getUserCoin()); }
    // An ASSERT in a helper returns from the helper alone; the test goes on after a failed press,
    // with the failure recorded.
    void pressHint() { ASSERT_TRUE(pressButton(kHintButton)); }
    // Hint pictures carry the tags 301, 302 and so on in the order sold. The result is null when
    // no such child exists, which is how the tests see that nothing was shown.
    SpriteCube* hint(int n) const {
        return dynamic_cast<SpriteCube*>(scene_->getChildByTag(300 + n));
    }
    /// Hint lines played since countLinesFromNow.
    int hintLines() const { return allHintLines() - base_; }
    void countLinesFromNow() { base_ = allHintLines(); }
    // Counts boxes already dismissed too, since it reads the log and not the screen. Each
    // comparison adds 0 or 1.
    int boxes(const std::string& text) const {
        int count = 0;
        for (const auto& e : events("message_box"))
            count += e.text("text") == text;
        return count;
    }

  private:
    // Tells hint lines from other sounds by the name: sound/zoHint01.wav counts,
    // sound/ResultLayer.wav does not.
    int allHintLines() const {
        int count = 0;
        for (const auto& [frame, file] : effectsStartingWith("sound/"))
            count += file.find("Hint") != std::string::npos;
        return count;
    }
    int base_ = 0;
};

TEST_F(HintTest, PriceAtFortyNineAndFiftyCoinsInEachLanguage) {
    const struct {
        const char* language;
        const char* text;  // null: no box at all
        const char* title;
    } cases[] = {{"TW", "金幣不足", "訊息"},
                 {"CN", "金币不足", "讯息"},
                 {"EN", "Not enough coins", "Message"},
                 {"NONE", nullptr, nullptr}};
    for (const auto& c : cases) {
        writeZone(1, {oneCellStage(1)});
        openStage(1, 1);
        data().language = c.language;
        // Drops the events of the case before and of opening the stage, so the sizes below belong
        // to this language alone.
        lark::EventLog::getInstance().clear();
        setCoins(49);
        pressHint();
        EXPECT_EQ(data().getUserCoin(), 49) << c.language;
        EXPECT_EQ(hint(1), nullptr) << c.language;
        EXPECT_EQ(scene_->getPlay().hintsUsed(), 0) << c.language;
        EXPECT_TRUE(effectsStartingWith("sound/").empty()) << c.language;
        const auto shown = events("message_box");
        if (c.text == nullptr) {
            EXPECT_TRUE(shown.empty()) << c.language;
        } else {
            ASSERT_EQ(shown.size(), 1u) << c.language;
            EXPECT_EQ(shown[0].text("text"), c.text);
            EXPECT_EQ(shown[0].text("title"), c.title);
            lark::messageBoxes().dismiss();
        }

        // Exactly the price: the sale must go through at 50 and leave 0, where 49 was one coin
        // short.
        setCoins(50);
        pressHint();
        EXPECT_EQ(data().getUserCoin(), 0) << c.language;
        ASSERT_NE(hint(1), nullptr) << c.language;
        EXPECT_EQ(scene_->getPlay().hintsUsed(), 1) << c.language;
        // Still the one box from the press at 49 coins; dismissing it does not take it out of the
        // log, and the sale adds none.
        EXPECT_EQ(events("message_box").size(), c.text == nullptr ? 0u : 1u) << c.language;
        // The label is read after a frame has run, while the record is already right at once.
        runFrames(1);
        EXPECT_EQ(scene_->coinLabel->getString(), "0") << c.language;
    }
}

TEST_F(HintTest, AllHintsOfAStageThenAPressThatDoesNothing) {
    // Two one-cell pieces with an answer each, so two presses use up the whole answer map.
    writeZone(1, {StageText("1")
                      .logic(11, 0, "100")
                      .logic(11, 1, "100")
                      .logic(2, 5, "1")
                      .logic(2, 8, "1")
                      .answer(11, 0, "1")
                      .answer(11, 1, "1")});
    openStage(1, 1);
    data().language = "EN";
    countLinesFromNow();
    for (int n = 1; n <= 2; ++n)
        pressHint();
    ASSERT_NE(hint(1), nullptr);
    ASSERT_NE(hint(2), nullptr);
    // A cell's corner is at x = 10 + 70 * column and y = 198 + 70 * (11 - row). Row 11 is the
    // lowest, so (11, 0) gives 10, 198 and (11, 1) gives 80, 198.
    EXPECT_EQ(hint(1)->getPosition(), (lark::Vec2{10, 198}));
    EXPECT_EQ(hint(2)->getPosition(), (lark::Vec2{80, 198}));
    // The stage opened with 300 coins, and two hints at 50 leave 200.
    EXPECT_EQ(data().getUserCoin(), 200);
    EXPECT_EQ(hintLines(), 2);

    pressHint();
    EXPECT_EQ(hint(3), nullptr);
    EXPECT_EQ(data().getUserCoin(), 200);
    EXPECT_EQ(scene_->getPlay().hintsUsed(), 2);
    EXPECT_EQ(hintLines(), 2);
    EXPECT_TRUE(events("message_box").empty());
}

// The answer list may be shorter than the pieces: a press that finds nothing is not sold.
TEST_F(HintTest, APressThatFindsNoEntryTakesNoCoins) {
    // Three pieces but a single answer entry, so pieces without a hint remain when the map has run
    // out.
    writeZone(1, {StageText("1")
                      .logic(11, 0, "100")
                      .logic(2, 2, "1")
                      .logic(2, 5, "1")
                      .logic(2, 8, "1")
                      .answer(11, 0, "1")});
    openStage(1, 1);
    countLinesFromNow();
    pressHint();
    ASSERT_NE(hint(1), nullptr);
    EXPECT_EQ(data().getUserCoin(), 250);
    // Pressed twice, so that a fruitless press is also shown to leave nothing behind that the next
    // one would charge for.
    for (int press = 0; press < 2; ++press) {
        pressHint();
        EXPECT_EQ(hint(2), nullptr);
        EXPECT_EQ(data().getUserCoin(), 250);
        EXPECT_EQ(scene_->getPlay().hintsUsed(), 1);
        EXPECT_EQ(hintLines(), 1);
    }
}

TEST_F(HintTest, AnUnderscoreCellGivesTwoEntriesInScanOrder) {
    // The scan starts at the bottom row, so the 7 in row 11 comes before the pair in row 5, though
    // the pair is written first. Within "12_35" the left number comes first, and both pictures
    // share the cell (5, 2): x = 10 + 140, y = 198 + 420.
    writeZone(1, {StageText("1")
                      .logic(11, 9, "100")
                      .logic(0, 0, "7")
                      .logic(0, 3, "12")
                      .logic(0, 6, "35")
                      .answer(5, 2, "12_35")
                      .answer(11, 0, "7")});
    openStage(1, 1);
    const struct {
        const char* picture;
        lark::Vec2 at;
    } expected[] = {{"images/LogicMap/Hint/7.png", {10, 198}},
                    {"images/LogicMap/Hint/12.png", {150, 618}},
                    {"images/LogicMap/Hint/35.png", {150, 618}}};
    for (int n = 1; n <= 3; ++n) {
        pressHint();
        SpriteCube* picture = hint(n);
        ASSERT_NE(picture, nullptr) << n;
        EXPECT_EQ(picture->getImageName(), expected[n - 1].picture) << n;
        EXPECT_EQ(picture->getPosition(), expected[n - 1].at) << n;
        EXPECT_EQ(picture->getAnchorPoint(), (lark::Vec2{0, 0})) << n;
        EXPECT_EQ(picture->getLocalZOrder(), 1) << n;
        EXPECT_EQ(picture->getOpacity(), 150) << n;
    }
    EXPECT_EQ(data().getUserCoin(), 150);
}

TEST_F(HintTest, OutOfRangeAnswerCellsAreReportedOnEveryScanAndNeverCount) {
    // From the bottom up the scan meets 150 in row 11, the valid 1 in row 10 and -3 in row 0. It
    // stops at the first usable entry, so -3 is reached only once the 1 has been given.
    writeZone(1, {StageText("1")
                      .logic(11, 9, "100")
                      .logic(2, 2, "1")
                      .logic(2, 5, "1")
                      .answer(11, 5, "150")
                      .answer(10, 0, "1")
                      .answer(0, 0, "-3")});
    openStage(1, 1);
    const std::string error = "ansMap出現不合的編號";
    pressHint();  // passes 150, finds piece 1
    ASSERT_NE(hint(1), nullptr);
    EXPECT_EQ(hint(1)->getPosition(), (lark::Vec2{10, 268}));
    EXPECT_EQ(boxes(error), 1);
    lark::messageBoxes().dismiss();
    // The log has a box when it is shown, not when it is queued. This press raises two: one is
    // shown and makes the count 2, the other waits.
    pressHint();                 // passes 150 and -3, finds nothing
    EXPECT_EQ(boxes(error), 2);  // and a third waits behind it
    EXPECT_EQ(lark::messageBoxes().waitingCount(), 1u);
    EXPECT_EQ(lark::messageBoxes().current()->getTitle(), "錯誤");
    EXPECT_EQ(hint(2), nullptr);
    EXPECT_EQ(data().getUserCoin(), 250);
}

TEST_F(HintTest, TheHintPictureLiesUnderAPiecePlacedOnIt) {
    // The second target at (11, 5) stays uncovered, so placing the piece at (11, 0) does not win
    // the stage and clear the board before the draws are read.
    writeZone(1, {oneCellStage(1).logic(11, 5, "100")});
    openStage(1, 1);
    const int boardDrawn = scene_->getStillRedrawCount();
    pressHint();
    SpriteCube* picture = hint(1);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(scene_->getStillRedrawCount(), boardDrawn + 1);  // the board takes the picture
    // The hint takes no touches: a drag that starts on it moves nothing.
    const lark::Vec2 onHint = picture->getPosition() + lark::Vec2{35, 35};
    // The offset of 35 is half a 70-pixel cell, so the touch lands in the middle of the picture.
    touchDown(onHint.x, onHint.y);
    touchMove(onHint.x + 200, onHint.y + 200);
    touchUp(onHint.x + 200, onHint.y + 200);
    runFrames(1);
    EXPECT_EQ(picture->getPosition(), (lark::Vec2{10, 198}));
    EXPECT_EQ(scene_->getPlay().heldPiece(), 0);

    movePieceTo(101, 11, 0);
    // The board is drawn into a canvas copied first: its draws stand where the copy is.
    std::vector<lark::NullRenderer::Draw> frame;
    // Puts the canvas's own draws in its place, which gives one list in paint order: a lower index
    // is painted earlier and lies further down.
    for (const auto& draw : renderer().lastFrame()) {
        if (!renderer().isCanvas(draw.texture)) {
            frame.push_back(draw);
            continue;
        }
        for (const auto& inner : renderer().canvasDraws(draw.texture))
            frame.push_back(inner);
    }
    // Index of the first draw whose path ends so, or -1. The folder in the suffix matters:
    // "LogicMap/1.png" does not match the hint picture "LogicMap/Hint/1.png".
    auto drawnAt = [&](const std::string& suffix) {
        for (std::size_t i = 0; i < frame.size(); ++i) {
            if (renderer().pathOf(frame[i].texture).ends_with(suffix))
                return static_cast<int>(i);
        }
        return -1;
    };
    const int hintDraw = drawnAt("images/LogicMap/Hint/1.png");
    const int pieceDraw = drawnAt("images/LogicMap/1.png");
    const int backgroundDraw = drawnAt("images/GamePageBG1.png");
    // With the hint at 0 or above, a missing target or piece picture, found as -1, fails the
    // comparisons that want it later.
    ASSERT_GE(hintDraw, 0);
    EXPECT_LT(backgroundDraw, hintDraw);
    EXPECT_LT(hintDraw, drawnAt("images/LogicMap/100.png"));
    EXPECT_LT(hintDraw, pieceDraw);
    // Pieces are not part of the still canvas, so moving one costs no redraw of the board.
    EXPECT_EQ(scene_->getStillRedrawCount(), boardDrawn + 1);  // not again for the piece
}

TEST_F(HintTest, TheClearedStageTakesItsHintPicturesAway) {
    writeZone(1, {oneCellStage(1), oneCellStage(2)});
    openStage(1, 1);
    pressHint();
    ASSERT_NE(hint(1), nullptr);
    clearOneCellStage();
    ASSERT_EQ(data().currentStage, 2);
    EXPECT_EQ(hint(1), nullptr);
    EXPECT_EQ(scene_->getPlay().hintsUsed(), 0);
    // The result dialog has to be closed before the hint button is used on the new stage.
    ASSERT_TRUE(pressButton("images/NextBtn.png"));
    pressHint();  // the next stage's first hint is 301 again
    ASSERT_NE(hint(1), nullptr);
    // One hint on each stage: 300 - 2 * 50.
    EXPECT_EQ(data().getUserCoin(), 200);
}

// After the winning move the board is about to go: a hint then would be paid for nothing.
TEST_F(HintTest, NoHintIsSoldWhileTheWinIsPendingOrBetweenStages) {
    writeZone(1, {oneCellStage(1), oneCellStage(2)});
    openStage(1, 1);
    movePieceTo(101, 11, 0);
    // Within the wait of about 0.3 s between the winning move and the result. The status is still
    // Playing here, so the status alone cannot be what refuses the sale.
    runSeconds(0.1);
    ASSERT_EQ(scene_->gameStatus, GameStatus::Playing);
    countLinesFromNow();
    pressHint();
    EXPECT_EQ(hint(1), nullptr);
    EXPECT_EQ(data().getUserCoin(), 300);
    EXPECT_EQ(hintLines(), 0);

    runSeconds(0.3);  // the result is up and stage 2 is built beneath it
    ASSERT_EQ(data().currentStage, 2);
    // Both statuses are set by hand and the handler is called directly, without going through the
    // button.
    for (const GameStatus between : {GameStatus::Reset, GameStatus::Cleared}) {
        scene_->gameStatus = between;
        scene_->menuOnBtnHint(nullptr);
        EXPECT_EQ(hint(1), nullptr);
        EXPECT_EQ(data().getUserCoin(), 300);
    }
    scene_->gameStatus = GameStatus::Playing;
}

}  // namespace
