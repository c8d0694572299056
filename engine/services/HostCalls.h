#pragma once

/// The way out to the host activity: its static, argument-free methods called by name.
/// The platform installs the real implementation at start-up; without one every method
/// counts as missing. Each call is logged as a "host_call" event.

#include <memory>
#include <string>

namespace lark {

/// The two shapes of host method the game calls.
enum class HostSignature { VoidVoid, VoidInt };

/// The outcome of one host call.
struct HostCallResult {
    bool found = false;
    /// The method's int result for "()I"; 0 when missing, for "()V", or when it failed.
    int value = 0;
};

/// What a platform implements to reach its host.
class HostCaller {
  public:
    virtual ~HostCaller() = default;
    /// Looks the method up with the signature and calls it; `found` false when missing.
    virtual HostCallResult call(const std::string& method, HostSignature signature) = 0;
};

/// Installs the implementation every later call goes through; null removes it.
void installHostCaller(std::unique_ptr<HostCaller> caller);

/// Calls a host "()V" method; a missing one is skipped. Main thread only.
void callHostVoid(const std::string& method);
/// Calls a host "()I" method; a missing one yields 0. Main thread only.
int callHostInt(const std::string& method);
/// Calls a host method of either shape and reports what happened. Main thread only.
HostCallResult callHost(const std::string& method, HostSignature signature);

/// Marks the calling thread as the one allowed to call the host (debug builds check it).
void bindHostCallsToThisThread();

}  // namespace lark
