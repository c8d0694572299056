/*
 * Keeps a tree of nodes sorted for drawing, and passes transforms, entering, leaving and cleanup
 * down through it. A parent holds one reference to each child, while the child's link back to its
 * parent holds none. children_ stays sorted by z-order and then arrival number, and visit relies
 * on that order to place the node's own picture among its children. Actions, updates and timers
 * are handed to the director's scheduler, paused while the node is not running and resumed by
 * onEnter. Walks that call onEnter, onExit or cleanup go over a held copy of the list, since those
 * calls may change it.
 */
#include "engine/core/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <numbers>
#include <typeinfo>

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"

namespace lark {

namespace {
// Counts up from 1, so a later call always gives a larger number. This breaks ties between
// siblings of equal z-order: the one that arrived last sorts last and draws on top.
std::uint64_t nextArrival() {
    static std::uint64_t counter = 0;
    return ++counter;
}
std::uint64_t nextSerial() {
    static std::uint64_t counter = 0;
    return ++counter;
}
Scheduler& scheduler() {
    return *Director::getInstance()->getScheduler();
}

/// The children a walk visits, held until it is done: a child's onEnter or onExit may remove
/// a sibling, which must stay readable until the walk has passed it.
class HeldChildren {
  public:
    explicit HeldChildren(const std::vector<Node*>& children) : nodes_(children) {
        for (Node* node : nodes_)
            node->retain();
    }
    ~HeldChildren() {
        for (Node* node : nodes_)
            node->release();
    }
    HeldChildren(const HeldChildren&) = delete;
    HeldChildren& operator=(const HeldChildren&) = delete;
    auto begin() const { return nodes_.begin(); }
    auto end() const { return nodes_.end(); }
    auto rbegin() const { return nodes_.rbegin(); }
    auto rend() const { return nodes_.rend(); }

  private:
    std::vector<Node*> nodes_;
};
}  // namespace

Node::Node() : serial_(nextSerial()) {}

Node* Node::create() {
    return createAutoreleased<Node>();
}

Node::~Node() {
    // A child someone else still holds outlives this node, so its parent link is cleared before
    // the release; otherwise it would point at freed memory.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    // The scheduler's update and timer entries keep bare pointers to this node, so they must be
    // dropped before it goes. A node freed after the director has nothing left to unregister from.
    if (Director::hasInstance()) {
        scheduler().forgetTarget(this);
        Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    }
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n != nullptr; n = n->parent_) {
        if (!n->visible_)
            return false;
    }
    return true;
}

void Node::markChanged() {
    // The starting node counts too: a still node that changes makes its own parent's canvas stale.
    // For a label under a still board, the walk passes the label and then marks the board's
    // parent.
    if (Director::hasInstance())
        Director::getInstance()->notePictureChanged();
    // Every canvas above that holds this node's picture must be drawn again.
    for (const Node* n = this; n->parent_ != nullptr; n = n->parent_) {
        if (n->still_)
            n->parent_->stillStale_ = true;
    }
}

void Node::setStill(bool still) {
    if (still == still_)
        return;
    // The count must follow the flag, because visit draws the canvas only when the count is above
    // zero. The canvas is marked stale here because markChanged looks at still_, which is already
    // false when a node stops being still.
    if (parent_ != nullptr) {
        parent_->stillChildren_ += still ? 1 : -1;
        parent_->stillStale_ = true;
    }
    still_ = still;
    markChanged();
}

int Node::getStillRedrawCount() const {
    return stillCanvas_ != nullptr ? stillCanvas_->redraws() : 0;
}

void Node::setLocalZOrder(int z) {
    if (z == z_)
        return;
    z_ = z;
    if (parent_ == nullptr)
        return;
    // Without a parent no new number is needed, since addChild gives one on arrival.
    arrival_ = nextArrival();  // a reordered child goes on top of its new equals
    auto& siblings = parent_->children_;
    // Found by pointer, not by binary search: z_ has already changed, so the list is not sorted
    // until this node is taken out and inserted again.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_->insertSorted(this);
    markChanged();
}

// Siblings of a higher z-order stay above. With A and B at 0 and C at 1, bringing A to the front
// gives B, A, C. The last child returns early, so no redraw is caused.
void Node::bringToFront() {
    if (parent_ == nullptr)
        return;
    auto& siblings = parent_->children_;
    const auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it == siblings.end() || (std::next(it) == siblings.end()))
        return;
    arrival_ = nextArrival();
    siblings.erase(it);
    parent_->insertSorted(this);
    markChanged();
}

void Node::addChild(Node* child) {
    addChild(child, child != nullptr ? child->z_ : 0);
}

void Node::addChild(Node* child, int z) {
    addChild(child, z, child != nullptr ? child->tag_ : -1);
}

// Silently ignores null, the node itself and a child that already has a parent; to move a child,
// remove it from its old parent first.
void Node::addChild(Node* child, int z, int tag) {
    if (child == nullptr || child->parent_ != nullptr || child == this)
        return;
    child->retain();
    child->z_ = z;
    child->tag_ = tag;
    child->arrival_ = nextArrival();
    child->parent_ = this;
    insertSorted(child);
    if (child->still_)
        ++stillChildren_;
    // Needs parent_ to be set, as the walk up to the canvases follows it. onEnter comes last, so
    // the child's handler finds itself fully in place.
    child->markChanged();
    if (running_)
        child->onEnter();
}

// Requires every child already in the list to be in order. upper_bound puts the new one after all
// that do not sort behind it.
void Node::insertSorted(Node* child) {
    const auto at = std::upper_bound(children_.begin(), children_.end(), child,
                                     [](const Node* a, const Node* b) {
                                         if (a->z_ != b->z_)
                                             return a->z_ < b->z_;
                                         return a->arrival_ < b->arrival_;
                                     });
    children_.insert(at, child);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag)
            return child;
    }
    return nullptr;
}

void Node::detachChild(Node* child, bool cleanup) {
    // Its onExit may ask for this removal again, itself or through a sibling: this one does
    // the work, and the child stays readable until it is done.
    child->leaving_ = true;
    child->retain();
    // onExit and cleanup run while the child is still linked, so their handlers can reach the
    // parent. Without cleanup the timers and actions stay paused in the scheduler, and resume if
    // the child is added to a running node again.
    if (child->running_)
        child->onExit();
    if (cleanup)
        child->cleanup();
    child->leaving_ = false;
    // Searched only now, because the handlers above may have added or removed siblings and moved
    // the child's place.
    if (const auto at = std::find(children_.begin(), children_.end(), child);
        at != children_.end()) {
        // Must come before parent_ is cleared, or the canvases above would not learn that the
        // child is gone.
        child->markChanged();
        if (child->still_)
            --stillChildren_;
        child->parent_ = nullptr;
        children_.erase(at);
        // Gives back the reference addChild took; the release after it matches the retain at the
        // top and may free the child.
        child->release();
    }
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child == nullptr || child->parent_ != this || child->leaving_)
        return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // From the top down; one that a sibling's onExit removed, or that is on its way out
    // already, is skipped.
    const HeldChildren children(children_);
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        removeChild(*child, cleanup);
}

// The parent may hold the last reference, so this node can be freed before the call returns.
void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_ != nullptr)
        parent_->removeChild(this, cleanup);
}

AffineTransform Node::getNodeToParentTransform() const {
    const double radians = rotation_ * std::numbers::pi / 180.0;
    const auto cosR = static_cast<float>(std::cos(radians));
    const auto sinR = static_cast<float>(std::sin(radians));
    AffineTransform t{cosR * scaleX_, -sinR * scaleX_, sinR * scaleY_, cosR * scaleY_, 0, 0};
    // The offset is chosen so that the anchor lands on the position. With size 100x50, anchor
    // (0.5, 0.5), scale 2, no rotation and position (200, 100), the anchor is (50, 25) in pixels
    // and the offset is (100, 50); mapping the anchor gives 2*50+100 = 200 and 2*25+50 = 100.
    const Vec2 anchorPixels{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    t.tx = position_.x - (t.a * anchorPixels.x + t.c * anchorPixels.y);
    t.ty = position_.y - (t.b * anchorPixels.x + t.d * anchorPixels.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p != nullptr; p = p->parent_) {
        // The right-hand transform applies first, so each ancestor is wrapped around what has been
        // built from the node upward.
        t = p->getNodeToParentTransform().after(t);
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverted();
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

// All four corners are needed because rotation can make any of them the extreme. A 100x50 node
// with anchor and position at zero, turned 90 degrees, spans x from 0 to 50 and y from -100 to 0.
Rect Node::getBoundingBox() const {
    const AffineTransform t = getNodeToParentTransform();
    const Vec2 corners[4] = {t.apply({0, 0}), t.apply({contentSize_.width, 0}),
                             t.apply({contentSize_.width, contentSize_.height}),
                             t.apply({0, contentSize_.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {{minX, minY}, {maxX - minX, maxY - minY}};
}

Action* Node::runAction(Action* action) {
    if (action == nullptr)
        return nullptr;
    // Pausing applies to the whole node, not just to this action; onEnter lifts it.
    scheduler().addAction(action, this, !running_);
    return action;
}

void Node::stopAction(Action* action) {
    scheduler().removeAction(action);
}

void Node::stopAllActions() {
    scheduler().removeAllActions(this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return scheduler().actionCount(this);
}

void Node::scheduleUpdate() {
    scheduler().scheduleUpdate(this, !running_);
}

void Node::unscheduleUpdate() {
    scheduler().unscheduleUpdate(this);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    scheduler().schedule(this, key, interval, std::move(callback), !running_);
}

void Node::unschedule(const std::string& key) {
    scheduler().unschedule(this, key);
}

void Node::unscheduleAllCallbacks() {
    scheduler().unscheduleAll(this);
}

void Node::onEnter() {
    // Set before the walk, so that a child added by a sibling's onEnter is entered by addChild at
    // once; the running_ test below then keeps it from being entered twice.
    running_ = true;
    scheduler().resumeTarget(this);
    // A child's onEnter may add siblings (entered as they are added) or remove them (skipped).
    for (Node* child : HeldChildren(children_)) {
        if (child->parent_ == this && !child->running_)
            child->onEnter();
    }
}

// Mirrors onEnter: the children leave first, while this node still counts as running and its
// scheduler entries are not yet paused.
void Node::onExit() {
    for (Node* child : HeldChildren(children_)) {
        if (child->parent_ == this && child->running_)
            child->onExit();
    }
    scheduler().pauseTarget(this);
    running_ = false;
}

void Node::cleanup() {
    scheduler().forgetTarget(this);
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    for (Node* child : HeldChildren(children_)) {
        if (child->parent_ == this)
            child->cleanup();
    }
}

void Node::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
    if (!visible_)
        return;
    const AffineTransform world = parentToWorld.after(getNodeToParentTransform());
    // Still children go first, so they lie beneath everything else here. The loops below skip
    // them, and without a renderer they are not visited at all.
    if (stillChildren_ > 0 && renderer != nullptr)
        drawStillChildren(renderer, world);
    std::size_t i = 0;
    // Stops at the first child with z-order 0 or more, which works only because the list is
    // sorted. Moving children at -1, 0 and 2 give the order: -1, own picture, 0, 2.
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) {
        if (!children_[i]->still_)
            children_[i]->visit(renderer, world);
    }
    draw(renderer, world);
    for (; i < children_.size(); ++i) {
        if (!children_[i]->still_)
            children_[i]->visit(renderer, world);
    }
}

void Node::drawStillChildren(Renderer* renderer, const AffineTransform& world) {
    // Made on first need, so a node that never draws still children carries no canvas.
    if (stillCanvas_ == nullptr)
        stillCanvas_ = std::make_unique<CanvasCache>();
    const bool kept = stillCanvas_->draw(renderer, world, stillStale_, stillOpaque_, [&] {
        for (Node* child : children_) {
            if (child->still_)
                child->visit(renderer, world);
        }
    });
    // Cleared after drawing: a label rendering its text while drawn marks it stale.
    if (kept)
        stillStale_ = false;
}

std::string Node::getClassName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter. If it fails, the
    // mangled name is used as it is.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // For "lark::Node" the last "::" is at 4, and the text from 6 on is "Node".
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace lark
