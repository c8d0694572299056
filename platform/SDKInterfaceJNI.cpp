#include "platform/SDKInterfaceJNI.h"

#include "engine/services/EventLog.h"

namespace {
void record(const std::string& method, const char* signature) {
    lark::EventLog::getInstance().write(
        "host_call", {{"method", method}, {"signature", std::string(signature)}, {"found", false}});
}
}  // namespace

SDKInterfaceJNI* SDKInterfaceJNI::getInstance() {
    static SDKInterfaceJNI* instance = new SDKInterfaceJNI();
    return instance;
}

// No host is attached yet: every method counts as missing.
void SDKInterfaceJNI::CallJavaVoidVoid(std::string method) {
    record(method, "()V");
}

int SDKInterfaceJNI::CallJavaVoidInt(std::string method) {
    record(method, "()I");
    return 0;
}
