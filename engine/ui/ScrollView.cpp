/*
 * Moves a content node inside a viewport by finger, by direct call or by a timed action. All three
 * go through moveContent(), which limits the offset and tells the delegate only when the position
 * really changes; a newly set container is placed directly, without that call. At most one glide
 * is kept, and a new offset or a moving finger stops it before the content is moved. Drag state
 * belongs to a single touch id, from its press inside the viewport until it ends, is cancelled or
 * the view exits.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"

namespace lark {

namespace {
// Long enough to read as a glide, short enough not to hold up the next tap.
constexpr float kAnimatedScrollSeconds = 0.15f;
}  // namespace

/// Eases a scroll view's content offset to a target; each step goes through the view, so the
/// delegate hears every move.
class ScrollOffsetTo : public IntervalAction {
  public:
    static ScrollOffsetTo* create(double seconds, Vec2 target) {
        auto* action = new ScrollOffsetTo(seconds, target);
        action->autorelease();
        return action;
    }

  protected:
    ScrollOffsetTo(double seconds, Vec2 target) : IntervalAction(seconds), end_(target) {}
    // Read when the action begins, not when it is created, so the glide starts from wherever the
    // content is by then.
    void begin() override { start_ = view()->getContentOffset(); }
    void update(double t) override {
        // Fast at first, then slowing: at half the time t = 0.5 gives 0.75, so a glide from 0 to
        // -200 is already at -150. The last step uses the exact target, so rounding cannot leave
        // it short.
        const auto eased = static_cast<float>(1 - (1 - t) * (1 - t));
        view()->moveContent(t >= 1 ? end_ : start_ + (end_ - start_) * eased);
    }

  private:
    // The cast is unchecked, so this action may run only on a ScrollView.
    ScrollView* view() const { return static_cast<ScrollView*>(getTarget()); }

    Vec2 start_;
    Vec2 end_;
};

ScrollView* ScrollView::create(Size viewSize, Node* container) {
    auto* view = new ScrollView();
    if (!view->initWithViewSize(viewSize, container)) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool ScrollView::initWithViewSize(Size viewSize, Node* container) {
    setContentSize(viewSize);
    setContainer(container);
    listener_ = EventListenerTouchOneByOne::create();
    listener_->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
    listener_->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch); };
    const auto ended = [this](Touch* touch, Event*) {
        // The end of any other touch leaves the drag alone.
        if (touch->getId() == touchId_)
            endDrag();
    };
    listener_->onTouchEnded = ended;
    listener_->onTouchCancelled = ended;
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_,
                                                                                          this);
    return true;
}

ScrollView::~ScrollView() {
    if (animation_ != nullptr)
        animation_->release();
}

void ScrollView::setViewSize(Size size) {
    setContentSize(size);
    // The limits depend on the view's size, so the offset is limited again: content 500 wide at
    // -300 moves to -100 when the view becomes 400 wide.
    moveContent(getContentOffset());
}

void ScrollView::setContainer(Node* container) {
    if (container == nullptr)
        container = Node::create();
    if (container == container_)
        return;
    if (container_ != nullptr)
        removeChild(container_);
    container_ = container;
    // With the anchor at the corner, the node's position is the content offset itself, which the
    // limits rely on.
    container_->setAnchorPoint({0, 0});
    addChild(container_);
    container_->setPosition(clamped(container_->getPosition()));
}

void ScrollView::setTouchEnabled(bool enabled) {
    listener_->setEnabled(enabled);
    if (!enabled)
        endDrag();
}

bool ScrollView::isTouchEnabled() const {
    return listener_->isEnabled();
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimatedScrollSeconds);
        return;
    }
    stopAnimation();
    moveContent(offset);
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
    stopAnimation();
    if (seconds <= 0) {
        moveContent(offset);
        return;
    }
    // Limiting the target first makes the easing cover only the distance the content can really
    // travel, instead of stopping dead at an edge.
    animation_ = ScrollOffsetTo::create(seconds, clamped(offset));
    // Kept alive by the view, since isAnimating() and stopAnimation() still ask it whether it is
    // done after it has finished.
    animation_->retain();
    runAction(animation_);
}

Vec2 ScrollView::getContentOffset() const {
    return container_->getPosition();
}

Vec2 ScrollView::getMinContainerOffset() const {
    const Size view = getViewSize();
    const Size content = container_->getContentSize();
    // A view of 300 over content of 500 at scale 2 gives -700. Content smaller than the view gives
    // 0, so it cannot move, and the low limit never exceeds the high one, as std::clamp requires.
    return {std::min(0.0f, view.width - content.width * container_->getScaleX()),
            std::min(0.0f, view.height - content.height * container_->getScaleY())};
}

bool ScrollView::isAnimating() const {
    return animation_ != nullptr && !animation_->isDone();
}

void ScrollView::onExit() {
    endDrag();
    Node::onExit();
}

void ScrollView::cleanup() {
    stopAnimation();
    Node::cleanup();
}

Vec2 ScrollView::clamped(Vec2 offset) const {
    const Vec2 low = getMinContainerOffset();
    const Vec2 high = getMaxContainerOffset();
    return {std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y)};
}

void ScrollView::moveContent(Vec2 offset) {
    const Vec2 target = clamped(offset);
    if (target == container_->getPosition())
        return;
    container_->setPosition(target);
    if (delegate_ != nullptr)
        delegate_->scrollViewDidScroll(this);
}

void ScrollView::stopAnimation() {
    if (animation_ == nullptr)
        return;
    // A finished action needs no stopping, but the view's reference to it must still be released.
    if (!animation_->isDone())
        stopAction(animation_);
    animation_->release();
    animation_ = nullptr;
}

void ScrollView::endDrag() {
    dragging_ = false;
    touchMoved_ = false;
}

bool ScrollView::onTouchBegan(Touch* touch) {
    // One finger drags at a time; only a press drags.
    if (dragging_ || touch->getButton() != PointerButton::Primary)
        return false;
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    if (!Rect{{0, 0}, getViewSize()}.containsPoint(local))
        return false;
    dragging_ = true;
    touchMoved_ = false;
    touchId_ = touch->getId();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (!dragging_ || touch->getId() != touchId_)
        return;
    // Both points are converted into the view's space, so in a view scaled by 2 a finger moving 20
    // moves the content by 10.
    Vec2 delta =
        convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation());
    if (direction_ == Direction::Horizontal)
        delta.y = 0;
    if (direction_ == Direction::Vertical)
        delta.x = 0;
    // Movement across the allowed direction alone neither marks the touch as moved nor interrupts
    // a glide.
    if (delta == Vec2{})
        return;
    touchMoved_ = true;
    // The finger takes over from a glide in progress.
    stopAnimation();
    moveContent(getContentOffset() + delta);
}

}  // namespace lark
