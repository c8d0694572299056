#include "platform/AppInit.h"

#include "engine/services/Log.h"
#include "engine/services/jni/JniHelper.h"
#include "platform/AppActivity.h"
#include "platform/GameApplication.h"

extern "C" JNIEXPORT void larkspan_app_init(JNIEnv* env, jobject /*activity*/) {
    lark::log("main", __func__);
    if (env != nullptr) {
        JavaVM* vm = nullptr;
        if (env->GetJavaVM(&vm) == JNI_OK) {
            lark::JniHelper::setJavaVM(vm);
        }
        lark::JniHelper::cacheClass(env, AppActivityClassName);
    }
    // Lives for the whole process, as the engine keeps it as its application.
    static GameApplication* application = nullptr;
    if (application == nullptr) {
        application = new GameApplication();
    }
}
