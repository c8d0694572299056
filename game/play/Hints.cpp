#include "game/play/Hints.h"

#include "engine/ui/MessageBox.h"
#include "game/content/Texts.h"
#include "game/play/GameScene.h"
#include "game/record/GameData.h"
#include "game/rules/Convert.h"

void GameScene::menuOnBtnHint(lark::Ref* /*sender*/) {
    // Only a stage in play sells hints: after the winning move, between stages and under the
    // finish dialog a hint would be taken away with the board before it helped.
    if (!isInPlay() || play_.allHintsGiven())
        return;
    GameData* data = GameData::getInstance();
    if (data->getUserCoin() < kHintPrice) {
        if (const auto box = notEnoughCoinsMessage(data->language))
            lark::showMessageBox(box->text, box->title);
        return;
    }
    const int next = play_.hintsUsed() + 1;
    for (int i = play_.rejectedBeforeNextHint(); i > 0; --i)
        lark::showMessageBox("ansMap出現不合的編號", "錯誤");
    const auto found = play_.nextHint();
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
    play_.hintShown();
}
