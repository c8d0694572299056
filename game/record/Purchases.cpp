#include "game/record/Purchases.h"

#include <string>

#include "engine/services/HostCalls.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Log.h"
#include "engine/ui/MessageBox.h"
#include "game/content/Texts.h"
#include "game/record/GameData.h"

namespace {
/// The host's signal that a purchase is delivered; until it comes, a store may deliver the
/// purchase again.
constexpr char kDelivered[] = "purchaseDelivered";
}  // namespace

void creditPurchase(int coins) {
    if (coins <= 0) {
        // No pack is worth nothing or less: a host fault, never a debit.
        lark::log("purchase", "ignored a purchase of " + std::to_string(coins) + " coins");
        return;
    }
    GameData* data = GameData::getInstance();
    data->setUserCoinDiff(coins);
    // Only a balance on disk is a delivered purchase: a store that never hears of it delivers
    // it again at the next start.
    lark::KeyValueStore::getInstance().whenSaved([] { lark::callHostVoid(kDelivered); });
    if (const auto message = purchaseMessage(coins, data->language))
        lark::showMessageBox(message->text, message->title);
}
