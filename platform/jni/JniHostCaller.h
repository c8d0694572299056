#pragma once

/// The host-call service over JNI: static, argument-free methods of a Java class, called by
/// name. Each call releases the class reference its lookup made and clears what it threw.

#include <string>
#include <utility>

#include "engine/services/HostCalls.h"

/// Looks the method up on `className` with the signature and calls it on this thread's
/// environment; not found without a JavaVM, a class or a method of that signature.
lark::HostCallResult callJavaStaticMethod(const char* className, const std::string& method,
                                          lark::HostSignature signature);

/// Reaches the methods of one class, the host activity in the game.
class JniHostCaller : public lark::HostCaller {
  public:
    explicit JniHostCaller(std::string className) : className_(std::move(className)) {}
    lark::HostCallResult call(const std::string& method, lark::HostSignature signature) override;

  private:
    std::string className_;
};
