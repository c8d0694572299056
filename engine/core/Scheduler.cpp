/*
 * Moves everything nodes have scheduled forward by one time step: tick runs the updates, then the
 * timers, then the actions, passing over paused nodes. Removing only marks an entry, and purge
 * erases the marked ones when the tick ends. Update and timer entries hold bare node pointers, so
 * a node must be forgotten before it is freed; an action entry holds a reference to its action and
 * to its target.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Action.h"
#include "engine/core/Node.h"

namespace lark {

Scheduler::~Scheduler() {
    // Targets are not released here: the tree is gone by now.
    for (auto& entry : actions_)
        entry.action->release();
}

void Scheduler::scheduleUpdate(Node* target, bool paused) {
    // A node has at most one live update entry. One marked as removed does not count, so
    // unscheduling and scheduling again within a tick works.
    for (const auto& entry : updates_) {
        if (entry.target == target && !entry.removed)
            return;
    }
    updates_.push_back({target});
    if (paused)
        pauseTarget(target);
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto& entry : updates_) {
        if (entry.target == target)
            entry.removed = true;
    }
}

void Scheduler::schedule(Node* target, const std::string& key, float interval,
                         std::function<void(float)> callback, bool paused) {
    // Replaces a timer of the same key, and the new one counts from zero. A negative interval is
    // raised to 0.
    unschedule(target, key);
    timers_.push_back(
        {target, key, std::max(0.0, static_cast<double>(interval)), 0.0, std::move(callback)});
    if (paused)
        pauseTarget(target);
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    for (auto& entry : timers_) {
        if (entry.target == target && entry.key == key)
            entry.removed = true;
    }
}

void Scheduler::unscheduleAll(Node* target) {
    for (auto& entry : timers_) {
        if (entry.target == target)
            entry.removed = true;
    }
}

void Scheduler::addAction(Action* action, Node* target, bool paused) {
    // Both references are given back in purge, not on removal, so a removed action and its target
    // live at least until then.
    action->retain();
    target->retain();  // an action may outlive its target's place in the tree
    action->startWithTarget(target);
    actions_.push_back({action, target});
    if (paused)
        pauseTarget(target);
}

void Scheduler::removeAction(Action* action) {
    for (auto& entry : actions_) {
        if (entry.action == action && !entry.removed) {
            // Marked before stop runs, so a removal asked for from inside it finds nothing to stop
            // again.
            entry.removed = true;
            entry.action->stop();
        }
    }
}

void Scheduler::removeAllActions(Node* target) {
    for (auto& entry : actions_) {
        if (entry.target == target && !entry.removed) {
            entry.removed = true;
            entry.action->stop();
        }
    }
}

std::size_t Scheduler::actionCount(const Node* target) const {
    return static_cast<std::size_t>(
        std::count_if(actions_.begin(), actions_.end(),
                      [target](const ActionEntry& e) { return e.target == target && !e.removed; }));
}

// Covers the node's update, timers and actions together. Pauses are not counted: one resume undoes
// several. The serial is used because an address may be reused by a later node.
void Scheduler::pauseTarget(Node* target) {
    paused_.insert(target->getSerial());
}

void Scheduler::resumeTarget(Node* target) {
    paused_.erase(target->getSerial());
}

bool Scheduler::isPaused(const Node* target) const {
    return paused_.contains(target->getSerial());
}

void Scheduler::forgetTarget(Node* target) {
    unscheduleUpdate(target);
    unscheduleAll(target);
    removeAllActions(target);
    paused_.erase(target->getSerial());
}

void Scheduler::tick(double dt) {
    // Entries added while ticking (by an update, a timer or an action) wait for the next tick
    // and take its step; removed ones are marked, not erased, so callbacks may change the
    // schedule freely.
    const std::size_t updateCount = updates_.size();
    const std::size_t timerCount = timers_.size();
    const std::size_t actionCountNow = actions_.size();
    // Entries are reached by index, as a callback may add some and make the vector move its
    // storage.
    for (std::size_t i = 0; i < updateCount; ++i) {
        // The removed test must come first: isPaused reads the node's serial, and the node of a
        // removed entry may already be freed.
        if (updates_[i].removed || isPaused(updates_[i].target))
            continue;
        Node* target = updates_[i].target;
        target->retain();  // an update may remove its own node
        target->update(static_cast<float>(dt));
        target->release();
    }
    for (std::size_t i = 0; i < timerCount; ++i) {
        if (timers_[i].removed || isPaused(timers_[i].target))
            continue;
        timers_[i].elapsed += dt;
        // A zero interval means every frame.
        const double interval = timers_[i].interval > 0 ? timers_[i].interval : dt;
        // A long step fires several times and keeps the rest: with interval 0.1 and dt 0.25 it
        // fires twice and leaves 0.05. The 1e-9 absorbs rounding, and the interval > 0 test
        // prevents an endless loop when a zero-interval timer gets a zero step.
        while (!timers_[i].removed && timers_[i].elapsed + 1e-9 >= interval && interval > 0) {
            timers_[i].elapsed -= interval;
            auto callback = timers_[i].callback;  // the timer may be replaced inside
            Node* target = timers_[i].target;
            target->retain();
            callback(static_cast<float>(interval));
            target->release();
        }
    }
    for (std::size_t i = 0; i < actionCountNow; ++i) {
        if (actions_[i].removed || isPaused(actions_[i].target))
            continue;
        Action* action = actions_[i].action;
        action->advance(dt);
        // advance may itself have led to the action's removal, which has already stopped it; the
        // second test avoids stopping it twice. The action is still readable because its reference
        // is kept until purge.
        if (action->isDone() && !actions_[i].removed) {
            actions_[i].removed = true;
            action->stop();
        }
    }
    purge();
}

void Scheduler::purge() {
    std::erase_if(updates_, [](const UpdateEntry& e) { return e.removed; });
    std::erase_if(timers_, [](const TimerEntry& e) { return e.removed; });
    std::vector<ActionEntry> finished;
    std::erase_if(actions_, [&finished](const ActionEntry& e) {
        if (e.removed)
            finished.push_back(e);
        return e.removed;
    });
    // Released only after the erasing is done: freeing a node runs its destructor, which calls
    // forgetTarget and walks these same lists.
    for (const ActionEntry& entry : finished) {
        entry.action->release();
        entry.target->release();
    }
}

}  // namespace lark
