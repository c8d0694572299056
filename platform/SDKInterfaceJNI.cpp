#include "platform/SDKInterfaceJNI.h"

#include "engine/services/HostCalls.h"

SDKInterfaceJNI* SDKInterfaceJNI::getInstance() {
    static SDKInterfaceJNI* instance = new SDKInterfaceJNI();
    return instance;
}

// The name is taken by value, as the screens' calls expect of this interface.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void SDKInterfaceJNI::CallJavaVoidVoid(std::string methodName) {
    lark::callHostVoid(methodName);
}

// NOLINTNEXTLINE(performance-unnecessary-value-param)
int SDKInterfaceJNI::CallJavaVoidInt(std::string methodName) {
    return lark::callHostInt(methodName);
}
