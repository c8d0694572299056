#include "engine/services/web/WebHostCaller.h"

#include <emscripten.h>

// Returns 1 when the host has the method with that signature. A method that throws is
// reported on the console and yields 0, as a Java exception is cleared.
// clang-format off
EM_JS(int, larkspan_host_call, (const char* method, int wantsInt, int* value), {
    var host = Module['larkspanHost'];
    var name = UTF8ToString(method);
    var entry = host && host.methods && Object.prototype.hasOwnProperty.call(host.methods, name)
        ? host.methods[name] : null;
    HEAP32[value >> 2] = 0;
    if (!entry || entry.signature !== (wantsInt ? '()I' : '()V')) return 0;
    try {
        var result = entry.run();
        if (wantsInt) HEAP32[value >> 2] = result | 0;
    } catch (error) {
        console.error('host: ' + name + ' threw ' + error);
    }
    return 1;
});
// clang-format on

namespace lark {

HostCallResult WebHostCaller::call(const std::string& method, HostSignature signature) {
    int value = 0;
    const bool wantsInt = signature == HostSignature::VoidInt;
    HostCallResult result;
    result.found = larkspan_host_call(method.c_str(), wantsInt ? 1 : 0, &value) == 1;
    result.value = value;
    return result;
}

}  // namespace lark
