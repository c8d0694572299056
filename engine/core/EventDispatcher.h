#pragma once

/// Touch and key listeners bound to nodes, asked from the top of the drawing order down.

#include <functional>
#include <map>
#include <vector>

#include "engine/backends/Backend.h"
#include "engine/core/Ref.h"
#include "engine/math/Geometry.h"

namespace lark {

class Node;

/// One finger (or the mouse button) from press to release, in design space.
class Touch {
  public:
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    /// Movement since the previous event of this touch.
    Vec2 getDelta() const { return location_ - previous_; }
    /// The finger or left button, the right button, or the wheel. Listeners that only
    /// know presses refuse anything but Primary in onTouchBegan.
    PointerButton getButton() const { return button_; }
    /// For the wheel: steps turned, positive away from the user.
    float getWheelSteps() const { return wheelSteps_; }

  private:
    friend class EventDispatcher;
    int id_ = 0;
    Vec2 location_, previous_, start_;
    PointerButton button_ = PointerButton::Primary;
    float wheelSteps_ = 0;
};

/// What a handler learns besides the touch or key: the node the listener is bound to, and
/// for a key the modifiers held with it.
class Event {
  public:
    Node* getCurrentTarget() const { return target_; }
    KeyMods getKeyMods() const { return mods_; }

  private:
    friend class EventDispatcher;
    Node* target_ = nullptr;
    KeyMods mods_;
};

/// Base of listeners; bound to one node.
class EventListener : public Ref {
  public:
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    Node* getNode() const { return node_; }

  private:
    friend class EventDispatcher;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool removed_ = false;
};

/// Gets each touch alone: it must claim the touch on down to see its moves and its end.
class EventListenerTouchOneByOne : public EventListener {
  public:
    static EventListenerTouchOneByOne* create();
    /// When a claiming listener swallows, listeners beneath are not asked.
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

  private:
    friend class EventDispatcher;
    bool swallow_ = false;
};

/// Gets key presses and releases.
class EventListenerKeyboard : public EventListener {
  public:
    static EventListenerKeyboard* create();
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

class EventDispatcher {
  public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    ~EventDispatcher();

    /// Binds a listener to a node; it is asked in the node's drawing order.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);

    /// Delivers a touch event (down, move, up, cancel) or a turn of the wheel to listeners
    /// under `root` (the scene or an overlay). A wheel turn is a press that ends at once: each
    /// listener that takes it hears its end straight away, and is never left holding it.
    void dispatchTouch(const InputEvent& event, Node* root);
    /// Ends every held touch with a cancel (focus lost, scene change).
    void cancelAllTouches();
    void dispatchKey(KeyCode key, bool pressed, KeyMods mods, Node* root);
    /// Touches currently held.
    std::size_t activeTouchCount() const { return touches_.size(); }

  private:
    struct ActiveTouch {
        Touch touch;
        std::vector<EventListenerTouchOneByOne*> claimed;
    };
    template <class L>
    std::vector<L*> listenersInTouchOrder(Node* root) const;
    void collect(Node* node, std::vector<Node*>& drawOrder) const;
    /// Asks listeners from the top whether they take a new touch, until one swallows it;
    /// `taken` runs for each taker.
    void offer(Touch& touch, Node* root,
               const std::function<void(EventListenerTouchOneByOne*)>& taken);
    void beginTouch(const InputEvent& event, Node* root);
    void turnWheel(const InputEvent& event, Node* root);
    void deliver(ActiveTouch& active, InputEvent::Kind kind);
    /// Stops a listener hearing anything more; it leaves the list at the next purge.
    void markRemoved(EventListener* listener);
    void purgeRemoved();

    std::vector<EventListener*> listeners_;
    std::map<int, ActiveTouch> touches_;
    int dispatching_ = 0;
};

}  // namespace lark
