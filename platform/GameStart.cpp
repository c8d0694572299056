#include "platform/GameStart.h"

#include "engine/services/HostCalls.h"
#include "engine/services/Log.h"
#include "platform/GameApplication.h"

void larkspan_app_init() {
    lark::log("main", __func__);
    lark::bindHostCallsToThisThread();
    // Lives for the whole process, as the engine keeps it as its application.
    static GameApplication* application = nullptr;
    if (application == nullptr)
        application = new GameApplication();
}
