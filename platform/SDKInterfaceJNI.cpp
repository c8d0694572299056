#include "platform/SDKInterfaceJNI.h"

#include "platform/AppActivity.h"
#include "platform/HostCall.h"

SDKInterfaceJNI* SDKInterfaceJNI::getInstance() {
    static SDKInterfaceJNI* instance = new SDKInterfaceJNI();
    return instance;
}

void SDKInterfaceJNI::CallJavaVoidVoid(std::string methodName) {
    callHostMethod(AppActivityClassName, methodName, HostSignature::VoidVoid);
}

int SDKInterfaceJNI::CallJavaVoidInt(std::string methodName) {
    return callHostMethod(AppActivityClassName, methodName, HostSignature::VoidInt).value;
}
