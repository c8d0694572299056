// The host activity's native methods, bound by the JNI naming rule, and the library's load
// hooks. Arguments are converted on the calling thread; the work goes to the main thread.

#include <jni.h>

#include "engine/services/jni/JniHelper.h"
#include "platform/HostCallbacks.h"
#include "platform/jni/JavaBinding.h"

namespace {

jint bindJavaVM(JavaVM* vm) {
    lark::JniHelper::setJavaVM(vm);
    // The loading thread's class loader sees the activity; later native threads may not.
    bindJava(vm, lark::JniHelper::getEnv());
    return JNI_VERSION_1_8;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    return bindJavaVM(vm);
}

/// The same when the library is linked into the program that starts the JVM.
JNIEXPORT jint JNICALL JNI_OnLoad_larkspan(JavaVM* vm, void* /*reserved*/) {
    return bindJavaVM(vm);
}

JNIEXPORT void JNICALL Java_org_larkspan_cube_AppActivity_nativePaySuccess(JNIEnv* /*env*/,
                                                                           jclass /*activity*/,
                                                                           jint coins) {
    postPaySuccess(coins);
}

JNIEXPORT void JNICALL Java_org_larkspan_cube_AppActivity_MessageBox(JNIEnv* env,
                                                                     jclass /*activity*/,
                                                                     jstring text, jstring title) {
    postMessageBox(lark::JniHelper::jstringToUtf8(env, text),
                   lark::JniHelper::jstringToUtf8(env, title));
}

}  // extern "C"
