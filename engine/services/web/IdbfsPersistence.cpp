/*
 * Passes each persist request to SerialSyncs, which starts a sync in the page; the page's callback
 * returns through larkspan_record_synced to synced(), which ends that sync and answers its
 * requests. This object's raw address travels through the page and back, so it has to stay alive
 * and in place while a sync runs.
 */
#include "engine/services/web/IdbfsPersistence.h"

#include <emscripten.h>

#include <array>

#include "engine/services/TaskQueue.h"

// The page's record script answers these; without it the folder counts as refused.

// clang-format off
EM_JS(int, larkspan_record_refusal, (char* out, int size), {
    var record = Module['larkspanRecord'];
    var why = record ? record.refusal : 'the page has no record script';
    stringToUTF8(why || "", out, size);
    return why ? 1 : 0;
});

EM_JS(void, larkspan_record_sync, (void* persistence), {
    Module['larkspanRecord'].sync(function(error) {
        // The message lives on the stack only until stackRestore, so larkspan_record_synced makes
        // a std::string of it during the call.
        var top = stackSave();
        _larkspan_record_synced(persistence, allocateUTF8OnStack(error ? String(error) : ""));
        stackRestore(top);
    });
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void larkspan_record_synced(void* persistence, const char* error) {
    static_cast<lark::IdbfsPersistence*>(persistence)->synced(error != nullptr ? error : "");
}

namespace lark {

IdbfsPersistence::IdbfsPersistence() : syncs_([this] { larkspan_record_sync(this); }) {}

std::string IdbfsPersistence::refusal(const std::string& /*dataDir*/) const {
    std::array<char, 512> why{};
    if (larkspan_record_refusal(why.data(), static_cast<int>(why.size())) == 0)
        return "";
    return why[0] != '\0' ? why.data() : "the browser keeps nothing";
}

void IdbfsPersistence::persist(std::function<void(const PersistOutcome&)> done) {
    syncs_.request([done = std::move(done)](const PersistOutcome& outcome) {
        // Posting copies the outcome and runs done from the main thread's queue, not inside the
        // browser's callback.
        mainThreadTasks().post([done, outcome] { done(outcome); });
    });
}

void IdbfsPersistence::synced(const std::string& error) {
    syncs_.finished({error.empty(), error});
}

}  // namespace lark
