#include "engine/services/web/LateFiles.h"

#include <emscripten.h>

#include "engine/services/Audio.h"
#include "engine/services/FileUtils.h"
#include "engine/services/TaskQueue.h"

extern "C" EMSCRIPTEN_KEEPALIVE void larkspan_files_arrived(int all) {
    // At the start of the next frame, as host callbacks are: audio is only ever driven from
    // the game's frames.
    lark::mainThreadTasks().post([all] {
        if (all != 0)
            lark::FileUtils::getInstance().setFilesStillArriving(false);
        lark::Audio::getInstance().filesArrived();
    });
}

// clang-format off
EM_JS(void, larkspan_late_files_expose, (), {
    Module['larkspanFilesArrived'] = function(all) { _larkspan_files_arrived(all ? 1 : 0); };
});
// clang-format on

namespace lark {

void expectLateFiles() {
    FileUtils::getInstance().setFilesStillArriving(true);
    larkspan_late_files_expose();
}

}  // namespace lark
