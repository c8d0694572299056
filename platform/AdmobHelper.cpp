#include "platform/AdmobHelper.h"

#include "platform/AppActivity.h"
#include "platform/HostCall.h"

// The class reference the lookup hands out is released inside callHostMethod.

void AdmobHelper::showAd() {
    callHostMethod(AppActivityClassName, "showAd", HostSignature::VoidVoid);
}

void AdmobHelper::hideAd() {
    callHostMethod(AppActivityClassName, "hideAd", HostSignature::VoidVoid);
}
