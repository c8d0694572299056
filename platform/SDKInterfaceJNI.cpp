#include "platform/SDKInterfaceJNI.h"

#include "platform/AppActivity.h"
#include "platform/HostCall.h"

SDKInterfaceJNI* SDKInterfaceJNI::getInstance() {
    static SDKInterfaceJNI* instance = new SDKInterfaceJNI();
    return instance;
}

// The name is taken by value, as the screens' calls expect of this interface.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void SDKInterfaceJNI::CallJavaVoidVoid(std::string methodName) {
    callHostMethod(AppActivityClassName, methodName, HostSignature::VoidVoid);
}

// NOLINTNEXTLINE(performance-unnecessary-value-param)
int SDKInterfaceJNI::CallJavaVoidInt(std::string methodName) {
    return callHostMethod(AppActivityClassName, methodName, HostSignature::VoidInt).value;
}
