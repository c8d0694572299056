#pragma once

/// When the store tries again what another connection's lock refused, and how long the lock
/// has refused it.

#include <algorithm>
#include <optional>

namespace lark {

class StoreRetry {
  public:
    /// Time between two tries of a refused file or commit.
    static constexpr double kIntervalSeconds = 0.25;

    /// A try at `now` was refused: the next one falls an interval later.
    void refused(double now) {
        if (!since_)
            since_ = now;
        next_ = now + kIntervalSeconds;
    }
    /// What was refused has gone through.
    void clear() { since_.reset(); }
    bool waiting() const { return since_.has_value(); }
    /// True when nothing waits, or its next try has come.
    bool due(double now) const { return !since_ || now >= next_; }
    /// Seconds since the first refusal of those still waiting; 0 when none waits.
    double refusedFor(double now) const { return since_ ? std::max(0.0, now - *since_) : 0; }

  private:
    std::optional<double> since_;
    double next_ = 0;
};

}  // namespace lark
