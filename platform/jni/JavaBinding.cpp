/*
 * Stores the JavaVM first and installs the host caller last; a null environment skips only the
 * caching of the class.
 */
#include "platform/jni/JavaBinding.h"

#include <memory>

#include "engine/services/HostCalls.h"
#include "engine/services/jni/JniHelper.h"
#include "platform/jni/AppActivity.h"
#include "platform/jni/JniHostCaller.h"

void bindJava(JavaVM* vm, JNIEnv* env) {
    lark::JniHelper::setJavaVM(vm);
    if (env != nullptr)
        lark::JniHelper::cacheClass(env, AppActivityClassName);
    lark::installHostCaller(std::make_unique<JniHostCaller>(AppActivityClassName));
}
