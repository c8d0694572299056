#pragma once

// A game scene on the null backend, with stage files written by the test and every picture
// the scene loads present at its real size.

#include <string>
#include <vector>

#include "game/play/GameScene.h"
#include "game/play/SpriteCube.h"
#include "game/record/GameData.h"
#include "tests/game/rules/StageText.h"
#include "tests/support/EngineTest.h"

namespace larktest {

class GameSceneTest : public EngineTest {
  protected:
    void SetUp() override;

    static GameData& data() { return *GameData::getInstance(); }

    /// Stage `n` of one target cell at the bottom-left and a one-cell piece (101) far above it.
    static testing_stage::StageText oneCellStage(int n);
    /// Writes the zone's stage file from stage texts (stage 1 first).
    void writeZone(int zone, const std::vector<testing_stage::StageText>& stages);
    /// Writes a zone of `stages` one-cell stages.
    void writeOneCellZone(int zone, int stages);
    /// Opens the game scene on a stage and runs the frame that builds it.
    GameScene* openStage(int zone, int stage);

    SpriteCube* piece(int tag) const;
    /// The centre of one of the piece's own cells, where a finger would take it.
    lark::Vec2 grabPoint(int tag) const;
    /// Drags a piece by (dx, dy) through the touch path and releases it.
    void dragPiece(int tag, float dx, float dy, int steps = 4);
    void tapPiece(int tag);
    /// Drags a piece so its reference cell lands on a board cell.
    void movePieceTo(int tag, int row, int col);
    /// Clears a one-cell stage: piece 101 onto its target, then the time the win takes.
    void clearOneCellStage();
    /// Taps the shown button with this picture through the touch path; false when no such
    /// button takes touches.
    bool pressButton(const std::string& picture);
    /// The first dialog of this class on the game scene, or null.
    template <class Dialog>
    Dialog* dialog() const {
        for (lark::Node* child : scene_->getChildren()) {
            if (auto* found = dynamic_cast<Dialog*>(child))
                return found;
        }
        return nullptr;
    }
    /// How many dialogs of this class the game scene holds.
    template <class Dialog>
    int dialogs() const {
        int count = 0;
        for (const lark::Node* child : scene_->getChildren())
            count += dynamic_cast<const Dialog*>(child) != nullptr;
        return count;
    }
    /// The class name of the layer the running scene shows on top ("" for none).
    std::string shownLayer();
    /// The frames of the effects played so far whose file starts with `prefix`, in order.
    std::vector<std::pair<std::uint64_t, std::string>> effectsStartingWith(
        const std::string& prefix) const;

    GameScene* scene_ = nullptr;
};

}  // namespace larktest
