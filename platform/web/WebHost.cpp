#include "platform/web/WebHost.h"

#include <emscripten.h>

#include <memory>
#include <string>

#include "engine/services/HostCalls.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/web/IdbfsPersistence.h"
#include "engine/services/web/WebHostCaller.h"
#include "platform/HostCallbacks.h"

// The host object's native methods, as the Java host has nativePaySuccess and MessageBox.
// The host calls them from its own timers; the work goes to the main thread's queue.

extern "C" EMSCRIPTEN_KEEPALIVE void larkspan_pay_success(int coins) {
    postPaySuccess(coins);
}

extern "C" EMSCRIPTEN_KEEPALIVE void larkspan_message_box(const char* text, const char* title) {
    postMessageBox(text != nullptr ? text : "", title != nullptr ? title : "");
}

// clang-format off
EM_JS(void, larkspan_host_bind, (), {
    var host = Module['larkspanHost'];
    if (!host) {
        console.warn('host: the page has no host object; host calls find nothing');
        return;
    }
    host.bindNative({
        paySuccess: function(coins) { _larkspan_pay_success(coins | 0); },
        messageBox: function(text, title) {
            var top = stackSave();
            _larkspan_message_box(allocateUTF8OnStack(String(text)),
                                  allocateUTF8OnStack(String(title)));
            stackRestore(top);
        },
    });
});
// clang-format on

void bindWebHost() {
    lark::installHostCaller(std::make_unique<lark::WebHostCaller>());
    lark::KeyValueStore::getInstance().setPersistence(std::make_unique<lark::IdbfsPersistence>());
    larkspan_host_bind();
}
