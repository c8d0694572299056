#include "platform/HostCallbacks.h"

#include <utility>

#include "engine/core/Director.h"
#include "engine/ui/MessageBox.h"
#include "game/record/Purchases.h"

void postPaySuccess(int coins) {
    lark::Director::getInstance()->getTaskQueue().post([coins] { creditPurchase(coins); });
}

void postMessageBox(std::string text, std::string title) {
    lark::Director::getInstance()->getTaskQueue().post(
        [text = std::move(text), title = std::move(title)] { lark::showMessageBox(text, title); });
}
