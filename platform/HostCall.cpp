/*
 * Calls a static host method by name through JNI. Each call looks the method up, logs the outcome,
 * runs it, clears any Java exception and releases the class reference.
 */
#include "platform/HostCall.h"

#include "engine/services/EventLog.h"
#include "engine/services/jni/JniHelper.h"

namespace {

const char* signatureText(HostSignature signature) {
    return signature == HostSignature::VoidInt ? "()I" : "()V";
}

void logCall(const std::string& method, HostSignature signature, bool found) {
    lark::EventLog::getInstance().write(
        "host_call",
        {{"method", method}, {"signature", signatureText(signature)}, {"found", found}});
}

}  // namespace

HostCallResult callHostMethod(const char* className, const std::string& method,
                              HostSignature signature) {
    HostCallResult result;
    lark::JniMethodInfo info;
    result.found = lark::JniHelper::getStaticMethodInfo(info, className, method.c_str(),
                                                        signatureText(signature));
    // Logged before the check below, so a missing method leaves an event too, with "found" false.
    logCall(method, signature, result.found);
    if (!result.found) {
        return result;
    }
    if (signature == HostSignature::VoidInt) {
        const jint value = info.env->CallStaticIntMethod(info.classID, info.methodID);
        // The int means nothing once the method has thrown, so 0 replaces it, while `found` stays
        // true. Clearing matters for void calls as well: most JNI functions must not be called
        // with an exception pending.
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
