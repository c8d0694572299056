/*
 * Carries the engine's host calls to static, argument-free Java methods of the class whose name
 * the caller object holds. The outcome tells whether the method was found and, for the int form,
 * what it returned.
 */
#include "platform/jni/JniHostCaller.h"

#include "engine/services/jni/JniHelper.h"

lark::HostCallResult callJavaStaticMethod(const char* className, const std::string& method,
                                          lark::HostSignature signature) {
    const bool wantsInt = signature == lark::HostSignature::VoidInt;
    lark::HostCallResult result;
    lark::JniMethodInfo info;
    // The return type is part of the lookup, so a method of the right name but another signature
    // counts as not found.
    result.found = lark::JniHelper::getStaticMethodInfo(info, className, method.c_str(),
                                                        wantsInt ? "()I" : "()V");
    if (!result.found)
        return result;
    if (wantsInt) {
        const jint value = info.env->CallStaticIntMethod(info.classID, info.methodID);
        // After an exception the returned int means nothing, so 0 is given, with `found` still
        // true.
        result.value = lark::JniHelper::clearException(info.env, method) ? 0 : value;
    } else {
        info.env->CallStaticVoidMethod(info.classID, info.methodID);
        lark::JniHelper::clearException(info.env, method);
    }
    // The main thread stays inside one native call for the whole run, so local references
    // would pile up until the app ends.
    info.env->DeleteLocalRef(info.classID);
    return result;
}

lark::HostCallResult JniHostCaller::call(const std::string& method, lark::HostSignature signature) {
    return callJavaStaticMethod(className_.c_str(), method, signature);
}
