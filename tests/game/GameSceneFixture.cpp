/*
 * Builds a throwaway asset folder for the game scene, starts a stage in it, and turns moves of
 * pieces into touches with frames between them. SetUp writes the pictures and sounds, writeZone
 * adds a zone's stage text, and openStage then runs the scene and keeps it in scene_. The drag and
 * tap helpers find their piece by tag in scene_, so they need an open stage and a tag that names a
 * piece on it.
 */
#include "tests/game/GameSceneFixture.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/services/KeyValueStore.h"
#include "game/BoardRules.h"
#include "game/CubeShapes.h"
#include "game/FirstScene.h"
#include "game/GameData.h"
#include "game/Zones.h"

namespace larktest {

namespace {

/// Width and height in cells of a piece's unturned picture.
std::pair<int, int> pieceSize(int pieceNo) {
    // A number with no shape counts as one cell, so SetUp still gives it a 70 by 70 picture.
    if (!cubeInTable(pieceNo))
        return {1, 1};
    int width = 1, height = 1;
    for (int s = 0; s < cubeCellCount(pieceNo); ++s) {
        // The tens digit is the row and the units digit the column, both from 0: code 12 needs a
        // width of at least 3 and a height of at least 2.
        const int code = kCubeShapeTable[pieceNo - 1][0][s];
        width = std::max(width, code % 10 + 1);
        height = std::max(height, code / 10 + 1);
    }
    return {width, height};
}

}  // namespace

void GameSceneTest::SetUp() {
    EngineTest::SetUp();
    GameData::getInstance()->resetRunFields();
    // Most tests play past the one-time training picture; the training test clears this.
    lark::KeyValueStore::getInstance().setIntegerForKey("isTrainingAlready", 1);
    lark::KeyValueStore::getInstance().flush();
    for (int n = 1; n <= 99; ++n) {
        const auto [w, h] = pieceSize(n);
        writePngHeader(assets() / ("images/LogicMap/" + std::to_string(n) + ".png"), 70 * w,
                       70 * h);
        writePngHeader(assets() / ("images/LogicMap/Hint/" + std::to_string(n) + ".png"), 70 * w,
                       70 * h);
    }
    writePngHeader(assets() / "images/LogicMap/100.png", 70, 70);
    for (const char* name : {"images/BackBtn.png",       "images/HintBtn.png",
                             "images/VideoAdBtn.png",    "images/MusicBtnOn.png",
                             "images/MusicBtnOff.png",   "images/SoundBtnOn.png",
                             "images/SoundBtnOff.png",   "images/MoneyBG.png",
                             "images/Alpha_108_108.png", "images/GamePageBG1.png",
                             "images/GamePageBG2.png",   "images/GamePageBG3.png",
                             "images/Training.png",      "images/ResultDlgTW.png",
                             "images/ResultDlgEN.png",   "images/ResultBody.png",
                             "images/ResultHead.png",    "images/Star.png",
                             "images/NextBtn.png",       "images/BackToChooseStageBtn.png"}) {
        writePngHeader(assets() / name, 90, 90);
    }
    // These three were written as 90 by 90 in the loop above, so their real sizes have to be
    // written after it.
    writePngHeader(assets() / "images/GamePageBG1.png", 720, 1136);
    writePngHeader(assets() / "images/Training.png", 600, 800);
    writePngHeader(assets() / "images/ResultDlgTW.png", 640, 900);
    for (const char* name : {"music/GameSceneMusic01.mp3", "music/GameSceneMusic02.mp3",
                             "sound/Rotate.wav", "sound/ResultLayer.wav"}) {
        // The files hold a word and no audio: enough to be found, not to be decoded.
        writeTextFile(assets() / name, "sound");
    }
}

// The stages are joined in order with nothing put between them, so any line end must come from
// StageText::text().
void GameSceneTest::writeZone(int zone, const std::vector<testing_stage::StageText>& stages) {
    std::string text;
    for (const auto& stage : stages)
        text += stage.text();
    writeTextFile(assets() / zoneStageFile(zone), text);
}

GameScene* GameSceneTest::openStage(int zone, int stage) {
    director().runWithScene(createGameSceneAt(zone, stage));
    runFrames(2);  // the first frame starts the scene, the second builds the stage
    scene_ = GameScene::getInstance();
    return scene_;
}

// Null before a stage is open, for an unused tag, and for a child that is not a SpriteCube.
SpriteCube* GameSceneTest::piece(int tag) const {
    return scene_ != nullptr ? dynamic_cast<SpriteCube*>(scene_->getChildByTag(tag)) : nullptr;
}

lark::Vec2 GameSceneTest::grabPoint(int tag) const {
    const SpriteCube* cube = piece(tag);
    // The reference cell's centre: 35 px right of and above the position, whatever the turn.
    return cube->getPosition() + lark::Vec2{35, 35};
}

// With dx 140 and 4 steps the moves land at 35, 70, 105 and 140, a frame after each. The last move
// already reaches the target, so the release adds no distance. With 0 steps the loop is skipped
// and the touch goes straight from down to up.
void GameSceneTest::dragPiece(int tag, float dx, float dy, int steps) {
    const lark::Vec2 from = grabPoint(tag);
    touchDown(from.x, from.y);
    runFrames(1);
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
    // The distance is taken between positions, so the 35 px of the grab point cancel out: a piece
    // at x 100 bound for 240 is grabbed at 135 and released at 275.
    dragPiece(tag, static_cast<float>(board::cellX(col)) - cube->getPositionX(),
              static_cast<float>(board::cellY(row)) - cube->getPositionY());
}

}  // namespace larktest
