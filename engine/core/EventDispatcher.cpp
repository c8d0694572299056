/*
 * Routes touches, wheel turns and keys to listeners whose nodes are visible and running. A touch
 * down is offered from the top of the drawing downwards, and the listeners that take it are stored
 * in touches_ under the touch id; its later moves and its end go to those, whatever is drawn there
 * by then. Handlers may add or remove listeners while they run: dispatching_ counts nested
 * dispatches, a removal during one only marks the listener, and the outermost dispatch releases
 * the marked ones when it ends.
 */
#include "engine/core/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Node.h"

namespace lark {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new EventListenerKeyboard();
    listener->autorelease();
    return listener;
}

EventDispatcher::~EventDispatcher() {
    for (EventListener* listener : listeners_)
        listener->release();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // A listener is tied to one node: node_ is not reset on removal here, so adding it a second
    // time is ignored.
    if (listener == nullptr || node == nullptr || listener->node_ != nullptr)
        return;
    listener->retain();
    listener->node_ = node;
    listeners_.push_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener == nullptr || listener->removed_)
        return;
    markRemoved(listener);
    purgeRemoved();
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    // Mark first and purge once: purging inside the walk would skip the listener after each
    // one erased.
    for (EventListener* listener : listeners_) {
        if (listener->node_ == node && !listener->removed_)
            markRemoved(listener);
    }
    purgeRemoved();
}

// Takes the listener out of the touches stored in touches_. A delivery already walking its own
// copy of a touch relies on removed_ instead.
void EventDispatcher::markRemoved(EventListener* listener) {
    listener->removed_ = true;
    for (auto& [id, active] : touches_)
        std::erase(active.claimed, listener);
}

void EventDispatcher::purgeRemoved() {
    // The dispatches under way walk lists of plain pointers, which the references held by
    // listeners_ keep alive.
    if (dispatching_ > 0)
        return;
    // Released only once the list is whole again: a listener may own the last reference to a
    // node, whose destructor removes its own listeners and so comes back here.
    std::vector<EventListener*> gone;
    std::erase_if(listeners_, [&gone](EventListener* listener) {
        if (!listener->removed_)
            return false;
        gone.push_back(listener);
        return true;
    });
    for (EventListener* listener : gone)
        listener->release();
}

// Lists the visible nodes in drawing order, back to front. Children must be sorted by z, because
// the first loop stops at the first one that is not negative: with children at -1, 0 and 2 the
// order is -1, the node itself, 0, 2. A hidden node leaves out its whole subtree.
void EventDispatcher::collect(Node* node, std::vector<Node*>& drawOrder) const {
    if (!node->isVisible())
        return;
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        collect(children[i], drawOrder);
    }
    drawOrder.push_back(node);
    for (; i < children.size(); ++i)
        collect(children[i], drawOrder);
}

// Gives each node its place in the drawing order and sorts the listeners by it, highest first:
// nodes ranked 0, 1 and 2 are asked as 2, 1, 0. A null root gives an empty list.
template <class L>
std::vector<L*> EventDispatcher::listenersInTouchOrder(Node* root) const {
    std::vector<Node*> drawOrder;
    if (root != nullptr)
        collect(root, drawOrder);
    std::unordered_map<const Node*, std::size_t> rank;
    for (std::size_t i = 0; i < drawOrder.size(); ++i)
        rank[drawOrder[i]] = i;
    std::vector<std::pair<std::size_t, L*>> ranked;
    for (EventListener* listener : listeners_) {
        auto* typed = dynamic_cast<L*>(listener);
        if (typed == nullptr || listener->removed_ || !listener->enabled_)
            continue;
        // A node that is hidden or outside the root's tree has no rank, so its listeners are
        // passed over.
        const auto it = rank.find(listener->node_);
        if (it == rank.end() || !listener->node_->isRunning())
            continue;
        ranked.emplace_back(it->second, typed);
    }
    // Top of the drawing first; listeners on one node in the order they were added.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<L*> ordered;
    ordered.reserve(ranked.size());
    for (const auto& entry : ranked)
        ordered.push_back(entry.second);
    return ordered;
}

// Moves and ends of a touch that no listener took find no entry in touches_ and are dropped.
void EventDispatcher::dispatchTouch(const InputEvent& event, Node* root) {
    ++dispatching_;
    if (event.kind == InputEvent::Kind::TouchDown) {
        beginTouch(event, root);
    } else if (event.kind == InputEvent::Kind::Wheel) {
        turnWheel(event, root);
    } else if (const auto it = touches_.find(event.touchId); it != touches_.end()) {
        // The stored touch is updated, so each step starts where the last one ended: after moves
        // to 10 and 14, previous_ is 10 and location_ is 14.
        it->second.touch.previous_ = it->second.touch.location_;
        it->second.touch.location_ = event.position;
        // Copy out first: a handler may start a new touch or cancel all.
        ActiveTouch active = it->second;
        // Erased before delivery, since a handler may change touches_ and leave the iterator
        // invalid.
        if (event.kind != InputEvent::Kind::TouchMove)
            touches_.erase(it);
        deliver(active, event.kind);
    }
    --dispatching_;
    purgeRemoved();
}

// Asks listeners from the top down until one both takes the touch and swallows it. One that takes
// without swallowing is passed to `taken`, and those below it are still asked.
void EventDispatcher::offer(Touch& touch, Node* root,
                            const std::function<void(EventListenerTouchOneByOne*)>& taken) {
    for (auto* listener : listenersInTouchOrder<EventListenerTouchOneByOne>(root)) {
        listener->retain();
        Event event;
        event.target_ = listener->node_;
        const bool took =
            !listener->removed_ && listener->onTouchBegan && listener->onTouchBegan(&touch, &event);
        if (took && !listener->removed_)
            taken(listener);
        // A listener that removed itself in its handler is not passed to `taken`, yet its
        // swallowing still counts.
        const bool swallow = took && listener->swallow_;
        listener->release();
        if (swallow)
            break;
    }
}

void EventDispatcher::beginTouch(const InputEvent& event, Node* root) {
    // A second down without an up (lost event) ends the old touch first.
    if (const auto old = touches_.find(event.touchId); old != touches_.end()) {
        ActiveTouch ended = std::move(old->second);
        touches_.erase(old);
        deliver(ended, InputEvent::Kind::TouchCancel);
    }
    ActiveTouch active;
    active.touch.id_ = event.touchId;
    active.touch.location_ = active.touch.previous_ = active.touch.start_ = event.position;
    active.touch.button_ = event.button;
    offer(active.touch, root,
          [&active](EventListenerTouchOneByOne* listener) { active.claimed.push_back(listener); });
    if (!active.claimed.empty())
        touches_[event.touchId] = std::move(active);
}

// A wheel turn has no later up event, so a listener that takes it gets its began and ended calls
// in a row, before those below are asked, and nothing is stored in touches_.
void EventDispatcher::turnWheel(const InputEvent& event, Node* root) {
    Touch touch;
    touch.id_ = event.touchId;
    touch.location_ = touch.previous_ = touch.start_ = event.position;
    touch.button_ = PointerButton::Wheel;
    touch.wheelSteps_ = event.wheelSteps;
    offer(touch, root, [&touch](EventListenerTouchOneByOne* listener) {
        if (!listener->onTouchEnded)
            return;
        Event ended;
        ended.target_ = listener->node_;
        listener->onTouchEnded(&touch, &ended);
    });
}

// `active` must be a copy or already moved out of touches_: removing a listener in a handler
// shrinks the stored lists, which would upset this walk.
void EventDispatcher::deliver(ActiveTouch& active, InputEvent::Kind kind) {
    for (auto* listener : active.claimed) {
        if (listener->removed_)
            continue;
        listener->retain();
        Event event;
        event.target_ = listener->node_;
        switch (kind) {
            case InputEvent::Kind::TouchMove:
                if (listener->onTouchMoved)
                    listener->onTouchMoved(&active.touch, &event);
                break;
            case InputEvent::Kind::TouchUp:
                if (listener->onTouchEnded)
                    listener->onTouchEnded(&active.touch, &event);
                break;
            default:
                if (listener->onTouchCancelled)
                    listener->onTouchCancelled(&active.touch, &event);
                break;
        }
        listener->release();
    }
}

void EventDispatcher::cancelAllTouches() {
    ++dispatching_;
    // Moved out before any handler runs, so a touch begun by a cancel handler goes into the
    // emptied map and is not cancelled by this loop.
    auto touches = std::move(touches_);
    touches_.clear();
    for (auto& [id, active] : touches)
        deliver(active, InputEvent::Kind::TouchCancel);
    --dispatching_;
    purgeRemoved();
}

// Keys are not swallowed: each listener in the list gets the key, top first. The list is fixed
// before the first handler runs, so a listener added by a handler waits for the next key.
void EventDispatcher::dispatchKey(KeyCode key, bool pressed, KeyMods mods, Node* root) {
    ++dispatching_;
    for (auto* listener : listenersInTouchOrder<EventListenerKeyboard>(root)) {
        // An earlier handler in this walk may have removed it.
        if (listener->removed_)
            continue;
        Event event;
        event.target_ = listener->node_;
        event.mods_ = mods;
        const auto& handler = pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (handler)
            handler(key, &event);
    }
    --dispatching_;
    purgeRemoved();
}

}  // namespace lark
