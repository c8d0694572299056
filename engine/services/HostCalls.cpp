/*
 * Passes host calls by name to one installed HostCaller and logs the outcome of each. callHostVoid
 * and callHostInt both go through callHost, which checks the thread, makes the call, settles the
 * value and writes the event. The caller and the owning thread live in one shared state object.
 */
#include "engine/services/HostCalls.h"

#include <cassert>
#include <thread>

#include "engine/services/EventLog.h"

namespace lark {
namespace {

struct HostCallState {
    std::unique_ptr<HostCaller> caller;
    // Until bindHostCallsToThisThread is called, the owner is whichever thread first reached
    // state().
    std::thread::id owner = std::this_thread::get_id();
};

HostCallState& state() {
    static HostCallState instance;
    return instance;
}

const char* signatureText(HostSignature signature) {
    return signature == HostSignature::VoidInt ? "()I" : "()V";
}

}  // namespace

void installHostCaller(std::unique_ptr<HostCaller> caller) {
    state().caller = std::move(caller);
}

void bindHostCallsToThisThread() {
    state().owner = std::this_thread::get_id();
}

HostCallResult callHost(const std::string& method, HostSignature signature) {
    // The host's methods touch its UI: a call from another thread is a bug in the caller.
    assert(std::this_thread::get_id() == state().owner && "host called off the main thread");
    HostCallResult result;
    if (state().caller != nullptr) {
        result = state().caller->call(method, signature);
    }
    // Whatever value the HostCaller left is cleared here, so callHostInt can return it without
    // looking at found.
    if (!result.found || signature == HostSignature::VoidVoid) {
        result.value = 0;
    }
    EventLog::getInstance().write(
        "host_call",
        {{"method", method}, {"signature", signatureText(signature)}, {"found", result.found}});
    return result;
}

void callHostVoid(const std::string& method) {
    callHost(method, HostSignature::VoidVoid);
}

int callHostInt(const std::string& method) {
    return callHost(method, HostSignature::VoidInt).value;
}

}  // namespace lark
