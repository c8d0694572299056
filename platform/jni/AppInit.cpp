/*
 * Binds Java before the JNI-free start, which still runs when there is no environment or JavaVM.
 */
#include "platform/jni/AppInit.h"

#include "platform/GameStart.h"
#include "platform/jni/JavaBinding.h"

extern "C" JNIEXPORT void larkspan_app_init(JNIEnv* env, jobject /*activity*/) {
    if (env != nullptr) {
        JavaVM* vm = nullptr;
        if (env->GetJavaVM(&vm) == JNI_OK)
            bindJava(vm, env);
    }
    larkspan_app_init();
}
