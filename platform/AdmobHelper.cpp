#include "platform/AdmobHelper.h"

#include "engine/services/HostCalls.h"

// The host caller the platform installs releases the class reference of every lookup.

void AdmobHelper::showAd() {
    lark::callHostVoid("showAd");
}

void AdmobHelper::hideAd() {
    lark::callHostVoid("hideAd");
}
