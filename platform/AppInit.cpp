#include "platform/AppInit.h"

#include "engine/services/Log.h"
#include "platform/GameApplication.h"

extern "C" JNIEXPORT void larkspan_app_init(JNIEnv* /*env*/, jobject /*activity*/) {
    lark::log("main", __func__);
    // Lives for the whole process, as the engine keeps it as its application.
    static GameApplication* application = nullptr;
    if (application == nullptr)
        application = new GameApplication();
}
