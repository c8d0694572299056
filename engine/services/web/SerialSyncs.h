#pragma once

/// Runs a slow, asynchronous sync (a browser copying files to its storage) one at a time:
/// a request made while a sync runs waits for the next one, which starts when the running
/// one ends, so every request is answered by a sync that began after it was made.

#include <functional>
#include <vector>

#include "engine/services/StorePersistence.h"

namespace lark {

class SerialSyncs {
  public:
    using Answer = std::function<void(const PersistOutcome&)>;
    /// Begins one sync; its end is told through finished().
    explicit SerialSyncs(std::function<void()> begin) : begin_(std::move(begin)) {}

    /// Asks for a sync of everything done so far; `answer` hears how it went.
    void request(Answer answer);
    /// The running sync has ended: its requests are answered, and the next one begins if
    /// any request waits.
    void finished(const PersistOutcome& outcome);
    bool running() const { return running_; }

  private:
    void beginWaiting();

    std::function<void()> begin_;
    std::vector<Answer> waiting_;
    std::vector<Answer> inSync_;
    bool running_ = false;
};

}  // namespace lark
