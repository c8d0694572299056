/*
 * Writes stage files, opens the real game scene on them and plays it through simulated touches. A
 * test writes its zone first and then calls openStage, which fills scene_; the piece helpers find
 * sprites by tag through that pointer. Taps and drags both start at grabPoint, a spot inside the
 * piece, and hand the finger's path to the engine fixture's touch calls.
 */
#include "tests/game/play/GameSceneFixture.h"

#include "engine/core/Scene.h"
#include "engine/services/KeyValueStore.h"
#include "game/content/Zones.h"
#include "game/flow/Navigation.h"
#include "game/record/GameData.h"
#include "game/rules/BoardRules.h"
#include "tests/game/play/BotBoardView.h"
#include "tests/game/play/ScenePictures.h"

namespace larktest {

void GameSceneTest::SetUp() {
    EngineTest::SetUp();
    // GameData is a singleton, so run values left by an earlier test are cleared before a scene
    // can read them.
    GameData::getInstance()->resetRunFields();
    // Most tests play past the one-time training picture; the training test clears this.
    lark::KeyValueStore::getInstance().setIntegerForKey("isTrainingAlready", 1);
    lark::KeyValueStore::getInstance().flush();
    writeScenePictures(assets());
}

testing_stage::StageText GameSceneTest::oneCellStage(int n) {
    return testing_stage::StageText(std::to_string(n))
        .logic(11, 0, "100")
        .logic(2, 5, "1")
        .answer(11, 0, "1");
}

void GameSceneTest::writeZone(int zone, const std::vector<testing_stage::StageText>& stages) {
    std::string text;
    for (const auto& stage : stages)
        text += stage.text();
    writeTextFile(assets() / zoneStageFile(zone), text);
}

void GameSceneTest::writeOneCellZone(int zone, int stages) {
    std::vector<testing_stage::StageText> all;
    for (int n = 1; n <= stages; ++n)
        all.push_back(oneCellStage(n));
    writeZone(zone, all);
}

GameScene* GameSceneTest::openStage(int zone, int stage) {
    director().runWithScene(createGameSceneAt(zone, stage));
    runFrames(2);  // the first frame starts the scene, the second builds the stage
    scene_ = GameScene::getInstance();
    return scene_;
}

SpriteCube* GameSceneTest::piece(int tag) const {
    return scene_ != nullptr ? dynamic_cast<SpriteCube*>(scene_->getChildByTag(tag)) : nullptr;
}

// Needs an open scene and a tag that names a SpriteCube. Cells are 70 px wide, so a first own cell
// at column 1, row 0 gives the sprite's position plus (105, 35).
lark::Vec2 GameSceneTest::grabPoint(int tag) const {
    const SpriteCube* cube = piece(tag);
    // The centre of the piece's first own cell: the reference cell of a turned look may be
    // empty, and a press there takes nothing.
    const board::PlayPiece* state = scene_->getPlay().piece(tag - board::kPieceTagBase);
    const board::Cell first =
        state == nullptr ? board::Cell{}
                         : board::Play::shapeOffsets(state->pieceNo, state->quarterTurns).front();
    return cube->getPosition() + lark::Vec2{static_cast<float>(35 + 70 * first.col),
                                            static_cast<float>(35 + 70 * first.row)};
}

void GameSceneTest::dragPiece(int tag, float dx, float dy, int steps) {
    const lark::Vec2 from = grabPoint(tag);
    touchDown(from.x, from.y);
    runFrames(1);
    // The last step has t = 1, so the release happens where the finger already is. A total within
    // 20 px on both axes counts as a tap and turns the piece.
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        touchMove(from.x + dx * t, from.y + dy * t);
        runFrames(1);
    }
    touchUp(from.x + dx, from.y + dy);
    runFrames(1);
}

void GameSceneTest::tapPiece(int tag) {
    const lark::Vec2 at = grabPoint(tag);
    tap(at.x, at.y);
}

void GameSceneTest::movePieceTo(int tag, int row, int col) {
    const SpriteCube* cube = piece(tag);
    // The distance runs from the sprite's position, not from the grab point: a piece at (360, 828)
    // sent to row 11, column 0, at (10, 198), is dragged by (-350, -630).
    dragPiece(tag, static_cast<float>(board::cellX(col)) - cube->getPositionX(),
              static_cast<float>(board::cellY(row)) - cube->getPositionY());
}

void GameSceneTest::clearOneCellStage() {
    movePieceTo(101, 11, 0);
    // The win comes 0.3 s after the release, so 0.4 s also covers the opening of the result.
    runSeconds(0.4);
}

bool GameSceneTest::pressButton(const std::string& picture) {
    const bot::BoardView view = bot::look(director().getRunningScene());
    const bot::SeenButton* button = view.button(picture);
    if (button == nullptr)
        return false;
    const lark::Vec2 at = bot::centre(button->rect);
    tap(at.x, at.y);
    return true;
}

std::string GameSceneTest::shownLayer() {
    const auto& layers = director().getRunningScene()->getChildren();
    return layers.empty() ? "" : layers.back()->getClassName();
}

std::vector<std::pair<std::uint64_t, std::string>> GameSceneTest::effectsStartingWith(
    const std::string& prefix) const {
    std::vector<std::pair<std::uint64_t, std::string>> found;
    for (const auto& e : events("effect")) {
        if (e.text("file").starts_with(prefix))
            found.emplace_back(e.frame, e.text("file"));
    }
    return found;
}

}  // namespace larktest
