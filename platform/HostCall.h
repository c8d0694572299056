#pragma once

/// Calls a static, argument-free method of a host class by name, logging each call as a
/// "host_call" event. A missing method, or one of another signature, is skipped quietly.

#include <string>

/// The two shapes of host method the game calls.
enum class HostSignature { VoidVoid, VoidInt };

/// The outcome of one host call.
struct HostCallResult {
    bool found = false;
    /// The method's int result for "()I"; 0 when missing, for "()V", or when it threw.
    int value = 0;
};

/// Looks the method up on `className` with the signature and calls it. Main thread.
HostCallResult callHostMethod(const char* className, const std::string& method,
                              HostSignature signature);
