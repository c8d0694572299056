#pragma once

/// Runs per-frame updates, repeating timers and actions of nodes on the frame clock.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace lark {

class Action;
class Node;

class Scheduler {
  public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    void scheduleUpdate(Node* target, bool paused);
    void unscheduleUpdate(Node* target);
    /// A timer that repeats every `interval` seconds; a second one under the same key replaces it.
    void schedule(Node* target, const std::string& key, float interval,
                  std::function<void(float)> callback, bool paused);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAll(Node* target);

    /// Starts an action on a target; the scheduler holds a reference until it ends.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActions(Node* target);
    std::size_t actionCount(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    /// Drops everything the target had scheduled (its cleanup or its destruction).
    void forgetTarget(Node* target);

    /// Advances time: updates first, then timers, then actions.
    void tick(double dt);
    /// Lets go of entries already removed (and the targets they held) without a tick.
    void releaseRemoved() { purge(); }

  private:
    struct UpdateEntry {
        Node* target;
        bool removed = false;
    };
    struct TimerEntry {
        Node* target;
        std::string key;
        double interval;
        double elapsed;
        std::function<void(float)> callback;
        bool removed = false;
    };
    struct ActionEntry {
        Action* action;
        Node* target;
        bool removed = false;
    };

    bool isPaused(const Node* target) const;
    void purge();

    std::vector<UpdateEntry> updates_;
    std::vector<TimerEntry> timers_;
    std::vector<ActionEntry> actions_;
    // By the targets' serials: a pause outliving its node never holds one made at its address.
    std::unordered_set<std::uint64_t> paused_;
};

}  // namespace lark
