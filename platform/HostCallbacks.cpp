#include "platform/HostCallbacks.h"

#include <utility>

#include "engine/services/TaskQueue.h"
#include "engine/services/Utf8.h"
#include "engine/ui/MessageBox.h"
#include "game/record/Purchases.h"

void postPaySuccess(int coins) {
    lark::mainThreadTasks().post([coins] { creditPurchase(coins); });
}

void postMessageBox(const std::string& text, const std::string& title) {
    // Cut here, on the host's thread, so a huge text is never queued or copied again.
    lark::mainThreadTasks().post([text = lark::boundedUtf8(text, lark::kMessageTextLimit),
                                  title = lark::boundedUtf8(title, lark::kMessageTitleLimit)] {
        lark::showMessageBox(text, title);
    });
}
