#pragma once

/// Work posted from any thread, run on the main thread at the start of the next frame.
/// The main thread's queue lives as long as the process, so a late host callback never needs
/// (or makes) a director.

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
    /// Drops the tasks not yet run.
    void clear() {
        std::vector<std::function<void()>> dropped;
        std::lock_guard lock(mutex_);
        dropped.swap(tasks_);
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};

/// The queue the director drains at the start of each frame; safe to post to from any
/// thread at any time, with or without a director.
TaskQueue& mainThreadTasks();

}  // namespace lark
