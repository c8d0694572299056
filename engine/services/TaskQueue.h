#pragma once

/// Work posted from any thread, run on the main thread at the start of the next frame.

#include <functional>
#include <mutex>
#include <vector>

namespace lark {

class TaskQueue {
  public:
    /// Safe from any thread.
    void post(std::function<void()> task) {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    /// Runs the tasks posted so far, in order; tasks they post wait for the next call.
    void runPending() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(tasks_);
        }
        for (auto& task : batch)
            task();
    }
    std::size_t pendingCount() const {
        std::lock_guard lock(mutex_);
        return tasks_.size();
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};

}  // namespace lark
