#pragma once

/// Calls static methods of the host activity by name.

#include <string>

class SDKInterfaceJNI {
  public:
    static SDKInterfaceJNI* getInstance();
    /// Calls a "()V" host method; a missing method is skipped.
    void CallJavaVoidVoid(std::string method);
    /// Calls a "()I" host method; a missing method yields 0.
    int CallJavaVoidInt(std::string method);

  private:
    SDKInterfaceJNI() = default;
};
