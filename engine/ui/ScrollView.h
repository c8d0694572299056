#pragma once

/// A viewport onto a larger content node that a finger (or the left button) drags; the
/// content never moves past its ends. Content outside the viewport is not clipped.

#include "engine/core/Node.h"

namespace lark {

class EventListenerTouchOneByOne;
class ScrollView;
class Touch;

/// Told when a scroll view's content moves.
class ScrollViewDelegate {
  public:
    virtual ~ScrollViewDelegate() = default;
    /// The content offset changed (by a drag, a call or a step of an animation).
    virtual void scrollViewDidScroll(ScrollView* /*view*/) {}
};

/// A scroll view: the viewport is its own box from its position; the content node is its
/// child, placed at the content offset (its bottom-left corner relative to the viewport's).
class ScrollView : public Node {
  public:
    /// Which ways a finger may move the content.
    enum class Direction { Horizontal, Vertical, Both };

    /// A view of `viewSize` showing `container`, or a fresh empty node when it is null.
    static ScrollView* create(Size viewSize, Node* container = nullptr);
    bool initWithViewSize(Size viewSize, Node* container);

    void setViewSize(Size size);
    Size getViewSize() const { return getContentSize(); }
    /// Replaces the content node; its bottom-left corner goes to the offset.
    void setContainer(Node* container);
    Node* getContainer() const { return container_; }
    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    /// Whether touches drag the content; turning it off ends a drag in progress.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const;
    /// Not owned; null for none.
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }

    /// Moves the content, kept between getMinContainerOffset() and getMaxContainerOffset();
    /// animated, it eases out over a short time.
    void setContentOffset(Vec2 offset, bool animated = false);
    /// Moves the content over `seconds`, easing out; at once when `seconds` is not positive.
    void setContentOffsetInDuration(Vec2 offset, float seconds);
    Vec2 getContentOffset() const;
    /// The lowest offsets: the content's far ends against the viewport's (0 when it is smaller).
    Vec2 getMinContainerOffset() const;
    /// The highest offsets: the content's near ends against the viewport's.
    Vec2 getMaxContainerOffset() const { return {0, 0}; }
    /// A finger that began inside the viewport is held down.
    bool isDragging() const { return dragging_; }
    /// A held finger has moved since it went down: the content is being dragged.
    bool isTouchMoved() const { return touchMoved_; }
    /// An animated offset change is under way.
    bool isAnimating() const;

    /// A drag in progress ends when the view leaves the scene.
    void onExit() override;
    void cleanup() override;

  protected:
    ScrollView() = default;
    ~ScrollView() override;

  private:
    friend class ScrollOffsetTo;

    Vec2 clamped(Vec2 offset) const;
    /// Places the content and tells the delegate when it moved.
    void moveContent(Vec2 offset);
    void stopAnimation();
    void endDrag();
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);

    Node* container_ = nullptr;
    EventListenerTouchOneByOne* listener_ = nullptr;
    ScrollViewDelegate* delegate_ = nullptr;
    Action* animation_ = nullptr;
    Direction direction_ = Direction::Horizontal;
    int touchId_ = 0;
    bool dragging_ = false;
    bool touchMoved_ = false;
};

}  // namespace lark
