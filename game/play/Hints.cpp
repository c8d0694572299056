#include "game/play/Hints.h"

#include <algorithm>

#include "engine/ui/MessageBox.h"
#include "game/content/Texts.h"
#include "game/play/GameScene.h"
#include "game/record/GameData.h"
#include "game/rules/Convert.h"

namespace {

/// Place of a cell in the scan: bottom row first, left to right within a row.
int scanIndex(board::Cell cell) {
    return (board::kRows - 1 - cell.row) * board::kColumns + cell.col;
}

}  // namespace

HintList::HintList(const board::Stage& stage)
    : answers_(stage.answers), rejected_(stage.rejectedAnswers) {}

std::optional<board::StageAnswer> HintList::entry(int n) const {
    if (n < 1 || static_cast<std::size_t>(n) > answers_.size())
        return std::nullopt;
    return answers_[static_cast<std::size_t>(n - 1)];
}

int HintList::rejectedBefore(int n) const {
    const auto found = entry(n);
    if (!found)
        return static_cast<int>(rejected_.size());
    const int stop = scanIndex(found->cell);
    return static_cast<int>(std::count_if(rejected_.begin(), rejected_.end(),
                                          [stop](board::Cell c) { return scanIndex(c) < stop; }));
}

void GameScene::menuOnBtnHint(lark::Ref* /*sender*/) {
    // Only a stage in play sells hints: after the winning move, between stages and under the
    // finish dialog a hint would be taken away with the board before it helped.
    if (!isInPlay() || hintsUsed >= pieceCount)
        return;
    GameData* data = GameData::getInstance();
    if (data->getUserCoin() < kHintPrice) {
        if (const auto box = notEnoughCoinsMessage(data->language))
            lark::showMessageBox(box->text, box->title);
        return;
    }
    const int next = hintsUsed + 1;
    for (int i = hintList_.rejectedBefore(next); i > 0; --i)
        lark::showMessageBox("ansMap出現不合的編號", "錯誤");
    const auto found = hintList_.entry(next);
    if (!found)
        return;
    // The picture first: a hint that shows nothing costs nothing.
    const SpriteCube* picture =
        createCube(Convert2String(found->pieceNo), board::cellX(found->cell.col),
                   board::cellY(found->cell.row), kHintZOrder, board::kHintTagBase + next, false,
                   kHintOpacity);
    if (picture == nullptr)
        return;
    data->setUserCoinDiff(-kHintPrice);
    voiceHint();
    hintsUsed = next;
}
