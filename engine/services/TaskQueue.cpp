#include "engine/services/TaskQueue.h"

namespace lark {

TaskQueue& mainThreadTasks() {
    // Never destroyed: a host thread may still post while the process exits.
    static auto& queue = *new TaskQueue();
    return queue;
}

}  // namespace lark
