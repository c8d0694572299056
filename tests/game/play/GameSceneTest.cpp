/*
 * Plays the game scene from stage file to result dialog and checks what a player or the host would
 * notice: piece positions, turns, wins, music, saved progress, coins, ads and draws. A test sets
 * stored data and writes its zone before opening a stage, because the scene reads them while it
 * builds. Time moves on only through the frame and second helpers, so delays are checked by
 * running just short of them and then just past. What leaves no lasting state is read from the
 * event log, which some tests clear midway to count from a known point. Once a test leaves the
 * scene or replaces it by hand, it asks GameScene::getInstance() instead of scene_.
 */
#include "game/play/GameScene.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/Audio.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MessageBox.h"
#include "game/dialogs/ResultLayer.h"
#include "game/flow/Navigation.h"
#include "game/record/GameData.h"
#include "game/record/Purchases.h"
#include "tests/game/play/GameSceneFixture.h"

namespace {

using testing_stage::StageText;

// Takes the fixture's own name so that the tests keep it as their suite name. The ASSERT in
// pressNext ends that helper alone; the calling test runs on after a failure.
class GameSceneTest : public larktest::GameSceneTest {
  protected:
    /// Presses the result dialog's Next button through the touch path.
    void pressNext() { ASSERT_TRUE(pressButton("images/NextBtn.png")); }
};

TEST_F(GameSceneTest, TagsFollowTheScanOrderFromTheBottomRow) {
    // The file order is mixed on purpose, since tags come from the board: row 11 up to row 0, left
    // to right within a row. Pieces count from 101 and targets from 201, separately. So "3" at row
    // 11 is 101, "12_" at row 6 is 102, "12_35" at row 5 gives 103 and 104, and "7" at row 0 comes
    // last as 106.
    writeZone(1, {StageText("1")
                      .logic(0, 9, "7")
                      .logic(11, 0, "3")
                      .logic(5, 2, "12_35")
                      .logic(5, 3, "4")
                      .logic(6, 0, "12_")
                      .logic(10, 4, "100")
                      .logic(10, 5, "0100")
                      .logic(9, 9, "-3")});
    ASSERT_NE(openStage(1, 1), nullptr);
    const std::vector<std::pair<int, int>> expected = {{101, 3},  {102, 12}, {103, 12},
                                                       {104, 35}, {105, 4},  {106, 7}};
    for (const auto& [tag, pieceNo] : expected) {
        ASSERT_NE(piece(tag), nullptr) << tag;
        EXPECT_EQ(piece(tag)->getCubeNo(), pieceNo) << tag;
    }
    EXPECT_EQ(scene_->getPlay().pieces().size(), 6U);
    // "0100" is drawn as a target but never counts for the win.
    EXPECT_NE(scene_->getChildByTag(202), nullptr);
    // Two targets were written, so 203 would have to come from "-3", which makes neither a target
    // nor a piece.
    EXPECT_EQ(scene_->getChildByTag(203), nullptr);
    // Positions follow x = 10 + 70 * column and y = 968 - 70 * row: row 6, column 0 is (10, 548),
    // and row 5, column 2 is (150, 618).
    EXPECT_EQ(piece(102)->getPosition(), (lark::Vec2{10, 548}));  // "12_" makes one piece
    EXPECT_EQ(piece(103)->getPosition(), (lark::Vec2{150, 618}));
    // Both numbers of "12_35" stand in one cell, so the two pieces start on top of each other.
    EXPECT_EQ(piece(104)->getPosition(), piece(103)->getPosition());
    EXPECT_EQ(piece(201)->getImageName(), "images/LogicMap/100.png");
    EXPECT_EQ(scene_->gameStatus, GameStatus::Playing);
}

TEST_F(GameSceneTest, ErrorsInTheStageFileShowBoxesAndBuildTheRest) {
    // Stage 1's header names block 2, which is built instead; its 101 is skipped.
    writeZone(1, {StageText("2").logic(11, 0, "3"),
                  StageText("2").logic(11, 0, "101").logic(11, 1, "5")});
    openStage(1, 1);
    auto& boxes = lark::messageBoxes();
    ASSERT_TRUE(boxes.isShowing());
    // The header is checked before the cells are read, so its box is the current one and the bad
    // number's box queues behind it.
    EXPECT_EQ(boxes.current()->getMessage(), "記錄與取得關卡不同");
    EXPECT_EQ(boxes.waitingCount(), 1u);  // then "logicMap出現不合的編號"
    EXPECT_EQ(scene_->getPlay().pieces().size(), 1U);
    // The skipped 101 uses up no tag: the piece after it still gets the first one.
    EXPECT_EQ(piece(101)->getCubeNo(), 5);
}

TEST_F(GameSceneTest, StageTitleFollowsLanguageAndZone) {
    std::vector<StageText> stages;
    for (int n = 1; n <= 15; ++n)
        stages.push_back(oneCellStage(n));
    writeZone(2, stages);
    // Set before the stage opens, so that the title is built in this language.
    data().language = "CN";
    openStage(2, 15);
    EXPECT_EQ(scene_->stageTitleLabel->getString(), "普通:15");
}

TEST_F(GameSceneTest, TapTurnsWithinTwentyPixelsAndDragsBeyond) {
    // Piece 4: one column wide, three rows high.
    writeZone(1, {StageText("1").logic(3, 3, "4").logic(11, 9, "100")});
    openStage(1, 1);
    SpriteCube* cube = piece(101);
    const lark::Vec2 start = cube->getPosition();
    // The tap limit holds for each axis by itself: this drag is about 28 px long, yet it counts as
    // a tap because neither axis goes beyond 20.
    dragPiece(101, 20, -20);
    EXPECT_EQ(cube->getRotation(), 90);
    EXPECT_EQ(cube->getAnchorPoint(), (lark::Vec2{1, 0}));
    // The anchor moves to another corner with the turn, which lets the picture rotate while its
    // position, and so its reference cell, stays put.
    EXPECT_EQ(cube->getPosition(), start);
    EXPECT_EQ(events("effect").back().text("file"), "sound/Rotate.wav");

    // Under half a cell (35 px), so the nearest cell is the one the piece came from.
    dragPiece(101, 21, 0);
    EXPECT_EQ(cube->getRotation(), 90);
    EXPECT_EQ(cube->getPosition(), start);  // 21 px is not a tap, and snaps back

    dragPiece(101, 0, -22);
    EXPECT_EQ(cube->getRotation(), 90);
    EXPECT_EQ(cube->getPosition(), start);
}

TEST_F(GameSceneTest, FourTapsBringThePieceBackToItsFirstLook) {
    writeZone(1, {StageText("1").logic(3, 3, "12").logic(11, 9, "100")});
    openStage(1, 1);
    SpriteCube* cube = piece(101);
    const lark::Vec2 start = cube->getPosition();
    const lark::Vec2 anchors[] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
    // The angle is the turn's own, 0 to 270: it never grows past a whole turn.
    const float angles[] = {90, 180, 270, 0};
    for (int i = 0; i < 4; ++i) {
        // The grab point is worked out afresh for each tap, because a turn changes which cells the
        // piece fills.
        tapPiece(101);
        EXPECT_EQ(cube->getRotation(), angles[i]);
        EXPECT_EQ(cube->getAnchorPoint(), anchors[i]);
        EXPECT_EQ(cube->getPosition(), start);
        // A held piece is drawn at opacity 150; the release has to bring back 255.
        EXPECT_EQ(cube->getOpacity(), 255);
    }
    EXPECT_EQ(scene_->getPlay().heldPiece(), 0);
}

TEST_F(GameSceneTest, DropsSnapToTheNearestCellAndStayOnTheBoard) {
    // Both pieces are in row 5 and the scan goes left to right, so "5" at column 0 is 101 and "1"
    // at column 5 is 102, although it is written first.
    writeZone(1, {StageText("1").logic(5, 5, "1").logic(5, 0, "5").logic(11, 9, "100")});
    openStage(1, 1);
    const struct {
        int tag;
        float x, y;
        lark::Vec2 expected;
    } drops[] = {
        {102, 44, 400, {10, 408}},   {102, 45, 400, {80, 408}},   {102, 620, 400, {640, 408}},
        {102, 900, 400, {640, 408}}, {102, 300, 100, {290, 198}}, {102, 300, 1100, {290, 968}},
        {101, 600, 400, {500, 408}},  // three columns wide: ends at 710
    };
    for (const auto& drop : drops) {
        SpriteCube* cube = piece(drop.tag);
        // Measured from where the previous drop left the piece, so x and y in the table are the
        // release position. Each drag must exceed 20 px on some axis or it would turn the piece;
        // the shortest here is 10 to 45, 35 px.
        dragPiece(drop.tag, drop.x - cube->getPositionX(), drop.y - cube->getPositionY());
        EXPECT_EQ(cube->getPosition(), drop.expected) << drop.x << "," << drop.y;
    }
}

TEST_F(GameSceneTest, ATurnAtTheRightEdgeKeepsTheTurnedPieceOnTheBoard) {
    // Piece 4 is one column wide and three rows high; turned once it spans three columns.
    writeZone(1, {StageText("1").logic(5, 9, "4").logic(11, 0, "100")});
    openStage(1, 1);
    tapPiece(101);
    SpriteCube* cube = piece(101);
    EXPECT_EQ(cube->getRotation(), 90);
    // Three columns from column 9 would run off the board, so the turn pushes the piece left to
    // column 7: 10 + 70 * 7 = 500. Its row does not change.
    EXPECT_EQ(cube->getPosition(), (lark::Vec2{500, static_cast<float>(board::cellY(5))}));
    dragPiece(101, 0, 500);  // one row high now, so it may go up to the top row
    EXPECT_EQ(cube->getPosition(), (lark::Vec2{500, 968}));
}

TEST_F(GameSceneTest, WinComesThreeTenthsOfASecondAfterTheRelease) {
    writeOneCellZone(1, 3);
    openStage(1, 1);
    movePieceTo(101, 11, 0);
    // The target is covered already, but the status stays Playing until the delay has run out.
    EXPECT_EQ(scene_->gameStatus, GameStatus::Playing);
    runSeconds(0.2);
    EXPECT_EQ(scene_->gameStatus, GameStatus::Playing);
    runSeconds(0.15);
    // State 3 lasted one frame: the completion ran and the next stage is being built.
    EXPECT_EQ(events("log").back().text("text"), "過關囉");
    EXPECT_EQ(data().currentStage, 2);
}

TEST_F(GameSceneTest, WinWithOverlapAndAPieceOnANonTargetCell) {
    // Targets: a 2x2 square at rows 10-11, columns 0-1. Piece 28 (square) covers it; piece 1
    // lies on a target too (overlap) and piece 3 on a non-target cell.
    writeZone(1, {StageText("1")
                      .logic(10, 0, "100")
                      .logic(10, 1, "100")
                      .logic(11, 0, "100")
                      .logic(11, 1, "100")
                      .logic(2, 0, "28")
                      .logic(2, 4, "1")
                      .logic(2, 7, "3"),
                  oneCellStage(2)});
    openStage(1, 1);
    movePieceTo(102, 11, 1);  // piece 1 onto a target
    movePieceTo(103, 8, 5);   // piece 3 off the figure
    // Piece 1 covers one of the four targets; the other three are still bare.
    EXPECT_FALSE(scene_->isWinCheckEx());
    movePieceTo(101, 11, 0);
    // A win asks that the targets be covered, no more: two pieces on row 11, column 1 and a stray
    // piece elsewhere do not prevent it.
    EXPECT_TRUE(scene_->isWinCheckEx());
    runSeconds(0.4);
    EXPECT_EQ(data().currentStage, 2);
}

TEST_F(GameSceneTest, ASecondWinningReleaseDoesNotClearTheNextStageToo) {
    // Row 2 is scanned before row 0, so the square is 101. Its reference cell covers the only
    // target, and its other cells may lie outside the figure.
    writeZone(1, {StageText("1").logic(11, 0, "100").logic(2, 5, "28").logic(0, 0, "1"),
                  oneCellStage(2), oneCellStage(3)});
    openStage(1, 1);
    movePieceTo(101, 11, 0);
    // This release also finds the stage won, while the first win is still waiting out its 0.3 s.
    // Were both to complete, the second would clear stage 2 as well and leave the test on stage 3.
    tapPiece(101);  // a square turned on the figure still covers it
    // Long enough for a second completion to show up, if one had been scheduled.
    runSeconds(1);
    EXPECT_EQ(data().currentStage, 2);
    EXPECT_EQ(scene_->gameStatus, GameStatus::Playing);
    int clears = 0;
    for (const auto& e : events("log"))
        clears += e.text("text") == "過關囉";
    EXPECT_EQ(clears, 1);
}

TEST_F(GameSceneTest, CancelledTouchEndsTheHold) {
    writeOneCellZone(1, 1);
    openStage(1, 1);
    const lark::Vec2 at = grabPoint(101);
    touchDown(at.x, at.y);
    touchMove(at.x + 100, at.y - 30);
    EXPECT_NE(scene_->getPlay().heldPiece(), 0);
    EXPECT_EQ(piece(101)->getOpacity(), 150);
    touchCancel();
    EXPECT_EQ(scene_->getPlay().heldPiece(), 0);
    EXPECT_EQ(piece(101)->getOpacity(), 255);
    // The piece was carried from (360, 828) to (460, 798). The nearest cell is column 6, row 2,
    // which is (430, 828).
    EXPECT_EQ(piece(101)->getPosition(), (lark::Vec2{430, 828}));  // snapped, not turned
    EXPECT_EQ(piece(101)->getRotation(), 0);
}

TEST_F(GameSceneTest, OnlyOnePieceIsHeldAtATime) {
    writeZone(1, {StageText("1").logic(2, 1, "1").logic(2, 6, "1").logic(11, 9, "100")});
    openStage(1, 1);
    const lark::Vec2 a = grabPoint(101), b = grabPoint(102);
    touchDown(a.x, a.y, 1);
    // The first finger still holds 101, so this press takes nothing and the move after it leaves
    // 102 at column 6.
    touchDown(b.x, b.y, 2);
    touchMove(b.x + 200, b.y, 2);
    EXPECT_EQ(piece(102)->getPositionX(), board::cellX(6));
    touchUp(a.x, a.y, 1);
    EXPECT_EQ(scene_->getPlay().heldPiece(), 0);
}

TEST_F(GameSceneTest, TrainingPictureOnlyOnTheFirstStageEverOpened) {
    // Undoes what SetUp stored; it must come before openStage, since the scene looks at the value
    // while it builds.
    lark::KeyValueStore::getInstance().setIntegerForKey("isTrainingAlready", 0);
    writeOneCellZone(1, 3);
    openStage(1, 1);
    ASSERT_NE(scene_->trainingButton, nullptr);
    EXPECT_TRUE(scene_->trainingButton->isVisible());
    EXPECT_EQ(lark::KeyValueStore::getInstance().getIntegerForKey("isTrainingAlready", 0), 1);
    ASSERT_TRUE(pressButton("images/Training.png"));
    EXPECT_FALSE(scene_->trainingButton->isVisible());
    clearOneCellStage();
    // Opened without openStage, so scene_ still names the replaced scene and the check has to use
    // getInstance(). On this later opening the button is not made at all, rather than made and
    // hidden.
    director().runWithScene(createGameSceneAt(1, 2));
    runFrames(2);
    EXPECT_EQ(GameScene::getInstance()->trainingButton, nullptr);
}

// The training picture is a button over the board: shown, it takes the taps; hidden, none.
TEST_F(GameSceneTest, TheHiddenTrainingPictureTakesNoTaps) {
    lark::KeyValueStore::getInstance().setIntegerForKey("isTrainingAlready", 0);
    writeOneCellZone(1, 1);
    openStage(1, 1);
    ASSERT_NE(scene_->trainingButton, nullptr);
    tapPiece(101);  // lies under the picture, which takes the tap and hides
    EXPECT_FALSE(scene_->trainingButton->isVisible());
    EXPECT_EQ(piece(101)->getRotation(), 0);
    // The same tap at the same place now reaches the piece.
    tapPiece(101);
    EXPECT_EQ(piece(101)->getRotation(), 90);
    // Visible but disabled, to show that the button needs both states to take a touch.
    scene_->trainingButton->setVisible(true);
    scene_->trainingButton->setEnabled(false);
    tapPiece(101);  // a disabled button takes none either
    EXPECT_EQ(piece(101)->getRotation(), 180);
}

TEST_F(GameSceneTest, BackKeyIsBlockedRightAfterTheVideoAdButton) {
    writeOneCellZone(1, 1);
    openStage(1, 1);
    scene_->menuOnBtnVideoAds(nullptr);
    const auto calls = events("host_call");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text("method"), "showUnityAds");
    runSeconds(0.3);
    pressBack();
    runFrames(1);
    // At 0.3 s the block still holds: the key press is logged as stopped, and the game scene stays
    // the top child of the running scene.
    EXPECT_EQ(events("log").back().text("text"), "阻擋成功");
    EXPECT_EQ(director().getRunningScene()->getChildren().back(), scene_);
    // Brings the time to just over 0.6 s after the button, when the block has ended and the same
    // key leaves the scene.
    runSeconds(0.3);
    pressBack();
    runFrames(1);
    EXPECT_NE(director().getRunningScene()->getChildren().back()->getClassName(), "GameScene");
}

TEST_F(GameSceneTest, TheFirstVideoAdPressEndsTheBlockAndOtherKeysDoNothing) {
    writeOneCellZone(1, 1);
    openStage(1, 1);
    scene_->menuOnBtnVideoAds(nullptr);
    runSeconds(0.3);
    // A second press sends its own host call but does not lengthen the block, which ends on the
    // first press's timer.
    scene_->menuOnBtnVideoAds(nullptr);
    EXPECT_EQ(events("host_call").size(), 2u);
    // Sent while the block holds. If they were treated as the back key, the log would carry the
    // blocked message that the last loop rules out.
    for (const auto kind : {lark::InputEvent::Kind::KeyDown, lark::InputEvent::Kind::KeyUp}) {
        lark::InputEvent event;
        event.kind = kind;
        event.key = lark::KeyCode::Menu;
        director().handleInput(event);
    }
    runSeconds(0.25);  // 0.55 s after the first press: its callback has lifted the block
    EXPECT_EQ(director().getRunningScene()->getChildren().back(), scene_);
    pressBack();
    runFrames(1);
    EXPECT_EQ(GameScene::getInstance(), nullptr);
    for (const auto& e : events("log"))
        EXPECT_NE(e.text("text"), "阻擋成功");
}

TEST_F(GameSceneTest, ResultBackLeavesForStageSelectionWithTheMusicResumed) {
    writeOneCellZone(1, 3);
    openStage(1, 1);
    clearOneCellStage();
    ASSERT_TRUE(lark::Audio::getInstance().isMusicPaused());
    ASSERT_TRUE(pressButton("images/BackToChooseStageBtn.png"));
    EXPECT_EQ(GameScene::getInstance(), nullptr);
    EXPECT_TRUE(lark::Audio::getInstance().isMusicPlaying());
    // Clearing stage 1 raised the zone's progress from 1 to 2, and leaving by this button does not
    // undo it.
    EXPECT_EQ(data().getUserStage(1), 2);  // saved when the dialog opened
}

TEST_F(GameSceneTest, BackKeyUnderTheResultLeavesTheMusicPaused) {
    writeOneCellZone(1, 3);
    openStage(1, 1);
    clearOneCellStage();
    ASSERT_TRUE(lark::Audio::getInstance().isMusicPaused());
    // Drops the music events of opening and pausing, so the loop below sees just what follows the
    // back key.
    lark::EventLog::getInstance().clear();
    pressBack();
    runFrames(1);
    EXPECT_EQ(GameScene::getInstance(), nullptr);
    // Whatever screen follows may start music of its own; the game's is never resumed.
    for (const auto& music : events("music"))
        EXPECT_NE(music.text("op"), "resume") << music.text("file");
    const auto& audio = lark::Audio::getInstance();
    // The two conditions are joined because a paused track may still be reported as the current
    // one; what must not happen is that it plays.
    EXPECT_FALSE(audio.isMusicPlaying() && audio.getCurrentMusic().starts_with("music/GameScene"));
}

TEST_F(GameSceneTest, ProgressRisesOnlyWhenTheClearedStageIsTheHighestOpen) {
    writeOneCellZone(1, 20);
    // The call adds to the stored value: from 1, a difference of 6 gives 7.
    data().setUserStageDiff(1, 6);  // stage 7 is the highest open
    openStage(1, 5);
    clearOneCellStage();
    // Stage 5 lies below the highest open stage, so clearing it moves the current stage on to 6
    // and leaves the progress alone.
    EXPECT_EQ(data().getUserStage(1), 7);
    EXPECT_EQ(data().currentStage, 6);
    pressNext();
    clearOneCellStage();  // stage 6
    pressNext();
    clearOneCellStage();  // stage 7
    EXPECT_EQ(data().getUserStage(1), 8);
    EXPECT_EQ(data().currentStage, 8);
}

TEST_F(GameSceneTest, ClearingShowsTheResultAndBuildsTheNextStageBeneath) {
    writeOneCellZone(1, 20);
    data().language = "TW";
    openStage(1, 1);
    clearOneCellStage();
    auto* result = dynamic_cast<ResultLayer*>(scene_->getChildren().back());
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(scene_->isResultShown);
    EXPECT_TRUE(lark::Audio::getInstance().isMusicPaused());
    EXPECT_EQ(scene_->getPlay().pieces().size(), 1U);
    ASSERT_NE(piece(101), nullptr);
    // The first stage's piece ended on its target at (10, 198). Tag 101 back at row 2, column 5
    // therefore belongs to the new stage.
    EXPECT_EQ(piece(101)->getPosition(), (lark::Vec2{360, 828}));  // the new stage's piece
    // The next stage is already built, so Next has just the dialog to close and the music to
    // resume.
    pressNext();
    EXPECT_FALSE(scene_->isResultShown);
    EXPECT_TRUE(lark::Audio::getInstance().isMusicPlaying());
    EXPECT_EQ(dynamic_cast<ResultLayer*>(scene_->getChildren().back()), nullptr);
}

TEST_F(GameSceneTest, ResultVoiceComesAfterSevenTenthsUnlessClosedFirst) {
    writeOneCellZone(1, 3);
    openStage(1, 1);
    clearOneCellStage();  // 0.4 s have passed since the result opened at 0.3 s
    // Counts over the whole log at each call, so a later silent result shows as a count that stays
    // at 1.
    auto voices = [this] {
        int count = 0;
        for (const auto& e : events("effect"))
            count += e.text("file").starts_with("sound/gm30");
        return count;
    };
    EXPECT_EQ(voices(), 0);
    // The result has been open for about 0.1 s, as 0.3 of the 0.4 s went to the win delay; this
    // takes it to about 0.8 s.
    runSeconds(0.7);
    EXPECT_EQ(voices(), 1);
    clearOneCellStage();
    dynamic_cast<ResultLayer*>(scene_->getChildren().back())->menuOnBtnNextStage(nullptr);
    runSeconds(1);
    EXPECT_EQ(voices(), 1);
}

TEST_F(GameSceneTest, InterstitialOnEveryFifthStageFromTwelve) {
    writeOneCellZone(1, 40);
    // Puts progress at 41, above the cases below, so none of them changes it.
    data().setUserStageDiff(1, 40);
    const struct {
        int stage;
        bool interstitial;
    } cases[] = {{2, false}, {7, false}, {11, false}, {12, true}, {13, false}, {17, true}};
    for (const auto& c : cases) {
        // Cleared per case, so the count holds this stage's requests alone.
        lark::EventLog::getInstance().clear();
        openStage(1, c.stage);
        movePieceTo(101, 11, 0);
        runSeconds(0.7);
        int requests = 0;
        for (const auto& e : events("host_call"))
            requests += e.text("method") == "displayInterstitial";
        EXPECT_EQ(requests, c.interstitial ? 1 : 0) << c.stage;
    }
}

TEST_F(GameSceneTest, MusicButtonActsOnTheVolumeOnly) {
    writeOneCellZone(1, 1);
    data().setIsMusicOn(0);
    openStage(1, 1);
    // With music switched off the track is still started, which is why switching it on later needs
    // a change of volume and no second play.
    EXPECT_EQ(events("music").at(0).text("op"), "play");
    EXPECT_EQ(scene_->musicButton->getNormalImage(), "images/MusicBtnOff.png");
    scene_->menuOnBtnMusic(nullptr);
    EXPECT_EQ(data().getIsMusicOn(), 1);
    EXPECT_EQ(lark::Audio::getInstance().getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(scene_->musicButton->getNormalImage(), "images/MusicBtnOn.png");
    EXPECT_EQ(events("music").size(), 1u);  // not restarted
    scene_->menuOnBtnSound(nullptr);
    EXPECT_EQ(data().getIsSoundOn(), 0);
    EXPECT_EQ(lark::Audio::getInstance().getEffectsVolume(), 0.0f);
}

TEST_F(GameSceneTest, BothMusicTracksAreChosen) {
    writeOneCellZone(1, 1);
    int first = 0, second = 0;
    for (int i = 0; i < 40; ++i) {
        lark::EventLog::getInstance().clear();
        openStage(1, 1);
        const std::string track = events("music").at(0).text("file");
        first += track == "music/GameSceneMusic01.mp3";
        second += track == "music/GameSceneMusic02.mp3";
    }
    // The bound is loose so that chance does not fail the test: with independent picks at even
    // odds, one of the tracks would come up five times or fewer in under two runs out of a
    // million.
    EXPECT_GT(first, 5);
    EXPECT_GT(second, 5);
    // Rules out a third track or an empty name.
    EXPECT_EQ(first + second, 40);
}

TEST_F(GameSceneTest, CoinLabelFollowsTheBalanceAsItChanges) {
    writeOneCellZone(1, 1);
    openStage(1, 1);
    EXPECT_EQ(scene_->coinLabel->getString(), "300");
    data().setUserCoinDiff(945);
    // No frame runs between the change and the check, so the label has to be updated by the change
    // itself.
    EXPECT_EQ(scene_->coinLabel->getString(), "1245");
    creditPurchase(300);
    EXPECT_EQ(scene_->coinLabel->getString(), "1545");
    // The purchase puts up a message box, which is closed before the hint button is tapped.
    lark::messageBoxes().dismiss();
    ASSERT_TRUE(pressButton("images/HintBtn.png"));
    // A hint costs 50 coins: 1545 - 50 = 1495. The check after another frame shows that the price
    // is taken once.
    EXPECT_EQ(scene_->coinLabel->getString(), "1495");
    runFrames(1);
    EXPECT_EQ(scene_->coinLabel->getString(), "1495");
}

// The states keep the numbers the stage logic counts in, and run reset, playing, cleared,
// reset: one completion per cleared stage.
TEST_F(GameSceneTest, StatesCycleFromResetThroughPlayingToClearedAndBack) {
    // Checked at compile time, so reordering the states breaks the build instead of a running
    // test.
    static_assert(static_cast<int>(GameStatus::NotStarted) == 0);
    static_assert(static_cast<int>(GameStatus::Reset) == 1);
    static_assert(static_cast<int>(GameStatus::Playing) == 2);
    static_assert(static_cast<int>(GameStatus::Cleared) == 3);
    writeOneCellZone(1, 3);
    // openStage would run two frames and miss the Reset state, which can be seen before the first
    // frame.
    director().runWithScene(createGameSceneAt(1, 1));
    auto* scene = GameScene::getInstance();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->gameStatus, GameStatus::Reset);
    runFrames(2);
    EXPECT_EQ(scene->gameStatus, GameStatus::Playing);
    // movePieceTo finds its piece through scene_, which openStage would otherwise have set.
    scene_ = scene;
    movePieceTo(101, 11, 0);
    runSeconds(0.2);
    EXPECT_EQ(scene->gameStatus, GameStatus::Playing);  // the win waits 0.3 s
    runSeconds(0.2);
    EXPECT_EQ(scene->gameStatus, GameStatus::Playing);  // cleared, reset and the next built
    EXPECT_EQ(data().currentStage, 2);
}

TEST_F(GameSceneTest, UnknownZoneShowsTheErrorAndStillBuildsTheScreen) {
    // No zone file has been written and no stage chosen, so the scene starts with nothing to load.
    // It must report that and still come up, with an empty board.
    director().runWithScene(GameScene::createScene());
    runFrames(2);
    ASSERT_NE(GameScene::getInstance(), nullptr);
    EXPECT_EQ(lark::messageBoxes().current()->getMessage(), "從csv取得題目資料錯誤");
    EXPECT_EQ(GameScene::getInstance()->getPlay().pieces().size(), 0U);
}

}  // namespace

namespace {

// Pictures of a frame's draws, by the end of their file names ("canvas" for a canvas).
std::vector<std::string> picturesOf(const lark::NullRenderer& renderer,
                                    const std::vector<lark::NullRenderer::Draw>& draws) {
    std::vector<std::string> out;
    for (const auto& draw : draws) {
        const std::string path = renderer.pathOf(draw.texture);
        // Cutting at "images/" drops the asset directory in front, so names compare equal wherever
        // the test files lie. A path without that part is kept whole.
        const auto images = path.find("images/");
        out.push_back(images == std::string::npos ? path : path.substr(images));
    }
    return out;
}

std::size_t countOf(const std::vector<std::string>& pictures, const std::string& picture) {
    // std::count returns a signed number; the cast lets the result be compared with unsigned
    // literals.
    return static_cast<std::size_t>(std::count(pictures.begin(), pictures.end(), picture));
}

TEST_F(GameSceneTest, TheBoardIsDrawnOnceBeneathEveryPieceAndAStillScreenIsNotShownAgain) {
    // The piece comes first in the scan, so it was made before the targets.
    writeZone(1, {StageText("1")
                      .logic(11, 0, "1")
                      .logic(11, 1, "100")
                      .logic(5, 5, "100")
                      .backdrop(0, 0, "5")
                      .answer(11, 1, "1")});
    ASSERT_NE(openStage(1, 1), nullptr);
    // Still pictures are painted into one canvas, and this counts the paintings. One means that
    // building the stage did not repaint it for each sprite added.
    const int boardDrawn = scene_->getStillRedrawCount();
    EXPECT_EQ(boardDrawn, 1);
    const int presented = renderer().framesPresented();
    runSeconds(3);
    // Three seconds without a change present no frame at all.
    EXPECT_EQ(renderer().framesPresented(), presented);

    const auto& frame = renderer().lastFrame();
    ASSERT_FALSE(frame.empty());
    // The canvas is the first draw of the frame, so whatever else the frame draws lies over it.
    EXPECT_TRUE(renderer().isCanvas(frame[0].texture));
    EXPECT_TRUE(frame[0].quad.opaque);  // the background covers the screen: no clear needed
    const std::vector<std::string> board = {"images/GamePageBG1.png", "images/LogicMap/Hint/5.png",
                                            "images/LogicMap/100.png", "images/LogicMap/100.png"};
    // Background, backdrop, then the two targets, in drawing order. The piece is missing from the
    // list because it is drawn by itself.
    EXPECT_EQ(picturesOf(renderer(), renderer().canvasDraws(frame[0].texture)), board);
    // The board's sprites are still the scene's children, found by their tags.
    ASSERT_NE(piece(201), nullptr);
    EXPECT_EQ(piece(201)->getImageName(), "images/LogicMap/100.png");

    // Dragged onto a target made after it, the piece lies over the target, not under it.
    movePieceTo(101, 11, 1);
    const auto shown = picturesOf(renderer(), renderer().lastFrame());
    // Targets do not appear in the frame's own list because they are inside the canvas. The piece
    // does, and moving it costs no repaint of the board.
    EXPECT_EQ(countOf(shown, "images/LogicMap/100.png"), 0u);
    EXPECT_EQ(countOf(shown, "images/LogicMap/1.png"), 1u);
    EXPECT_EQ(scene_->getStillRedrawCount(), boardDrawn);

    // A hint picture made like every board picture joins the board, under the pieces.
    scene_->createCube("1", board::cellX(1), board::cellY(11), 1, 301, false, 150);
    runFrames(1);
    // A new still picture makes the canvas out of date, and one repaint takes it in.
    EXPECT_EQ(scene_->getStillRedrawCount(), boardDrawn + 1);
    const auto withHint = renderer().canvasDraws(renderer().lastFrame()[0].texture);
    EXPECT_EQ(countOf(picturesOf(renderer(), withHint), "images/LogicMap/Hint/1.png"), 1u);
    // The dragged piece is still a single draw of its own above the canvas, apart from the hint
    // with the same number.
    EXPECT_EQ(countOf(picturesOf(renderer(), renderer().lastFrame()), "images/LogicMap/1.png"), 1u);
}

}  // namespace
