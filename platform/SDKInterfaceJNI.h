#pragma once

/// Calls the host activity's static methods by name ("()V" and "()I" forms), through the
/// engine's host-call service that the platform fills at start-up. Free of JNI.

#include <string>

class SDKInterfaceJNI {
  public:
    /// The one instance, made on first use.
    static SDKInterfaceJNI* getInstance();

    /// Calls the host's "()V" method of that name; a missing method is skipped.
    void CallJavaVoidVoid(std::string methodName);
    /// Calls the host's "()I" method of that name; a missing method yields 0.
    int CallJavaVoidInt(std::string methodName);

  private:
    SDKInterfaceJNI() = default;
};
