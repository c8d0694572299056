/*
 * Lets script commands make the Java host deliver a purchase or a message through its own worker
 * thread. A command's argument is first turned into call values, then the host's static method is
 * looked up and called. A missing method or a Java exception makes the delivery functions return
 * false, which the command handlers ignore.
 */
#include "platform/jni/HostScript.h"

#include <jni.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/glue/Desktop.h"
#include "engine/services/Log.h"
#include "engine/services/jni/JniHelper.h"
#include "platform/jni/AppActivity.h"

namespace {

/// The host's methods that start a worker thread, let it call back, and join it.
constexpr char kPayFromWorker[] = "payFromWorker";
constexpr char kMessageFromWorker[] = "messageFromWorker";

// On success the caller owns `info.classID`, a local reference, and must delete it.
bool lookUp(lark::JniMethodInfo& info, const char* method, const char* signature) {
    if (lark::JniHelper::getStaticMethodInfo(info, AppActivityClassName, method, signature)) {
        return true;
    }
    lark::log("host", std::string("the host has no ") + method + signature);
    return false;
}

}  // namespace

std::pair<std::string, std::string> splitMessageArgument(const std::string& argument) {
    // Splitting at the last bar lets the text hold bars itself: "a|b|c" gives the text "a|b" and
    // the title "c".
    const auto bar = argument.rfind('|');
    if (bar == std::string::npos) {
        return {argument, ""};
    }
    return {argument.substr(0, bar), argument.substr(bar + 1)};
}

int coinsFromScript(double value) {
    // Java's int is the limit of what the host can send.
    constexpr double kLowest = std::numeric_limits<jint>::min();
    constexpr double kHighest = std::numeric_limits<jint>::max();
    // NaN passes through a clamp unchanged, and converting it to int is undefined, so it is caught
    // first.
    if (std::isnan(value)) {
        return 0;
    }
    // Clamped before the cast, as an out-of-range conversion is undefined too: 2.5 gives 3, -2.5
    // gives -3 and 1e12 gives 2147483647.
    return static_cast<int>(std::clamp(std::round(value), kLowest, kHighest));
}

bool hostDeliversPurchase(int coins) {
    lark::JniMethodInfo info;
    if (!lookUp(info, kPayFromWorker, "(I)V")) {
        return false;
    }
    info.env->CallStaticVoidMethod(info.classID, info.methodID, static_cast<jint>(coins));
    // Clears the exception as well as reporting it, so later JNI calls do not run with it pending.
    const bool threw = lark::JniHelper::clearException(info.env, kPayFromWorker);
    info.env->DeleteLocalRef(info.classID);
    return !threw;
}

bool hostDeliversMessage(const std::string& text, const std::string& title) {
    lark::JniMethodInfo info;
    if (!lookUp(info, kMessageFromWorker, "(Ljava/lang/String;Ljava/lang/String;)V")) {
        return false;
    }
    JNIEnv* env = info.env;
    jstring javaText = lark::JniHelper::newStringUtf8(env, text);
    jstring javaTitle = lark::JniHelper::newStringUtf8(env, title);
    bool delivered = false;
    // If either string could not be made, the call is skipped and the result stays false; the loop
    // below still frees whatever was made.
    if (javaText != nullptr && javaTitle != nullptr) {
        env->CallStaticVoidMethod(info.classID, info.methodID, javaText, javaTitle);
        delivered = !lark::JniHelper::clearException(env, kMessageFromWorker);
    }
    for (jobject local : {static_cast<jobject>(javaText), static_cast<jobject>(javaTitle),
                          static_cast<jobject>(info.classID)}) {
        if (local != nullptr) {
            env->DeleteLocalRef(local);
        }
    }
    return delivered;
}

void registerHostScriptCommands(lark::DesktopRunner& runner) {
    // The host joins its worker before returning, so the callback is queued by then and the
    // frame the glue runs next delivers it.
    runner.setScriptHandler("pay", [](const lark::ScriptCommand& command) {
        hostDeliversPurchase(coinsFromScript(command.numbers.at(0)));
    });
    runner.setScriptHandler("message", [](const lark::ScriptCommand& command) {
        const auto [text, title] = splitMessageArgument(command.rest);
        hostDeliversMessage(text, title);
    });
}
