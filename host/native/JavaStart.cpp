// The native side of the desktop program's Java start: the host activity hands over its
// JNI environment, itself and the command line, and this thread becomes the main thread.

#include <jni.h>

#include <string>
#include <vector>

#include "app/DesktopMain.h"
#include "engine/services/HostCalls.h"
#include "engine/services/jni/JniHelper.h"
#include "platform/jni/AppInit.h"
#include "platform/jni/HostScript.h"

namespace {

std::vector<std::string> toStrings(JNIEnv* env, jobjectArray array) {
    std::vector<std::string> out;
    const jsize count = array != nullptr ? env->GetArrayLength(array) : 0;
    for (jsize i = 0; i < count; ++i) {
        auto item = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        out.push_back(lark::JniHelper::jstringToUtf8(env, item));
        env->DeleteLocalRef(item);
    }
    return out;
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL
Java_org_larkspan_cube_AppActivity_nativeStart(JNIEnv* env, jobject activity, jobjectArray args) {
    return runDesktopProgram(
        toStrings(env, args),
        [env, activity](lark::DesktopRunner& runner) {
            larkspan_app_init(env, activity);
            registerHostScriptCommands(runner);
        },
        // A purchase still on its way must land before the engine is taken down, not during.
        [] { lark::callHostVoid("stopCallbacks"); });
}
