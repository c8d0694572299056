#include "game/record/Purchases.h"

#include "engine/ui/MessageBox.h"
#include "game/content/Texts.h"
#include "game/record/GameData.h"

// The amount is taken as the host sends it; the record keeps the balance at 0 or above.
void creditPurchase(int coins) {
    GameData* data = GameData::getInstance();
    data->setUserCoinDiff(coins);
    data->coinsChanged = true;
    if (const auto message = purchaseMessage(coins, data->language))
        lark::showMessageBox(message->text, message->title);
}
