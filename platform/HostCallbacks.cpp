#include "platform/HostCallbacks.h"

#include <utility>

#include "engine/services/TaskQueue.h"
#include "engine/ui/MessageBox.h"
#include "game/GameData.h"

std::optional<HostMessage> purchaseMessage(int coins, const std::string& language) {
    const std::string amount = std::to_string(coins);
    if (language == "TW") {
        return HostMessage{"恭喜獲得" + amount + "金幣", "訊息"};
    }
    if (language == "CN") {
        return HostMessage{"恭喜获得" + amount + "金币", "讯息"};
    }
    if (language == "EN") {
        return HostMessage{"Received " + amount + " coins", "Message"};
    }
    return std::nullopt;
}

// The amount is taken as the host sends it; the record keeps the balance at 0 or above.
void creditPurchase(int coins) {
    GameData* data = GameData::getInstance();
    data->setUserCoinDiff(coins);
    data->coinsChanged = true;
    if (const auto message = purchaseMessage(coins, data->language)) {
        lark::showMessageBox(message->text, message->title);
    }
}

void postPaySuccess(int coins) {
    lark::mainThreadTasks().post([coins] { creditPurchase(coins); });
}

void postMessageBox(std::string text, std::string title) {
    lark::mainThreadTasks().post(
        [text = std::move(text), title = std::move(title)] { lark::showMessageBox(text, title); });
}
