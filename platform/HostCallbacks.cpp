#include "platform/HostCallbacks.h"

#include <utility>

#include "engine/services/TaskQueue.h"
#include "engine/ui/MessageBox.h"
#include "game/record/Purchases.h"

void postPaySuccess(int coins) {
    lark::mainThreadTasks().post([coins] { creditPurchase(coins); });
}

void postMessageBox(std::string text, std::string title) {
    lark::mainThreadTasks().post(
        [text = std::move(text), title = std::move(title)] { lark::showMessageBox(text, title); });
}
