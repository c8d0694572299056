#pragma once

/// A node of the scene tree: transform, look, children, actions and timers.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/CanvasCache.h"
#include "engine/core/Ref.h"
#include "engine/math/AffineTransform.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"

namespace lark {

class Action;
class Renderer;

class Node : public Ref {
  public:
    Node();
    static Node* create();
    virtual bool init() { return true; }

    void setPosition(Vec2 position) { change(position_, position); }
    void setPosition(float x, float y) { change(position_, Vec2{x, y}); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    /// Which point of the content sits at the position, as fractions of the content size.
    void setAnchorPoint(Vec2 anchor) { change(anchor_, anchor); }
    Vec2 getAnchorPoint() const { return anchor_; }
    void setContentSize(Size size) { change(contentSize_, size); }
    Size getContentSize() const { return contentSize_; }
    /// Rotation in degrees, clockwise.
    void setRotation(float degrees) { change(rotation_, degrees); }
    float getRotation() const { return rotation_; }
    void setScale(float scale) {
        change(scaleX_, scale);
        change(scaleY_, scale);
    }
    void setScaleX(float scale) { change(scaleX_, scale); }
    void setScaleY(float scale) { change(scaleY_, scale); }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    /// Mirrors the node's own picture (not its children).
    void setFlippedX(bool flipped) { change(flippedX_, flipped); }
    void setFlippedY(bool flipped) { change(flippedY_, flipped); }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }
    /// Opacity of the node's own picture (0 to 255); a node made of pictures passes it on.
    virtual void setOpacity(std::uint8_t opacity) { change(opacity_, opacity); }
    std::uint8_t getOpacity() const { return opacity_; }
    void setColor(Color3B color) { change(color_, color); }
    Color3B getColor() const { return color_; }
    void setVisible(bool visible) { change(visible_, visible); }
    bool isVisible() const { return visible_; }
    /// True when this node and all its ancestors are visible.
    bool isVisibleInTree() const;
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return z_; }
    /// Moves the node above its siblings of the same z-order, as if it were added last.
    void bringToFront();
    /// A number no other node of this process has: what names a node where an address could
    /// be reused once it is freed.
    std::uint64_t getSerial() const { return serial_; }

    /// Adds a child; among equal z-orders the later one draws on top (still children all draw
    /// beneath the moving ones: see setStill).
    void addChild(Node* child);
    void addChild(Node* child, int z);
    void addChild(Node* child, int z, int tag);
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    Node* getParent() const { return parent_; }
    /// Removes a child; with cleanup its actions and timers are dropped too.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);

    /// Maps this node's content space to its parent's.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    /// The content rectangle's bounds in the parent's space.
    Rect getBoundingBox() const;

    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopAllActions();
    std::size_t getNumberOfRunningActions() const;

    /// Calls update(dt) every frame while the node is in the running scene.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}
    /// Calls `callback` every `interval` seconds while the node is in the running scene.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();

    /// Entered the running scene: timers and actions run.
    virtual void onEnter();
    /// Left the running scene: timers and actions pause.
    virtual void onExit();
    /// Drops actions, timers and listeners of this node and its children.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    /// Draws the node and its children in z-order.
    virtual void visit(Renderer* renderer, const AffineTransform& parentToWorld);
    /// Draws this node's own content; the base draws nothing.
    virtual void draw(Renderer* /*renderer*/, const AffineTransform& /*nodeToWorld*/) {}

    /// The most derived class name, without namespaces.
    std::string getClassName() const;
    /// The image file shown, or "" (for dumps).
    virtual std::string getImageName() const { return {}; }
    /// Whether the node shows a text (for dumps).
    virtual bool hasText() const { return false; }
    virtual std::string getText() const { return {}; }

    /// Tells the engine this node's picture changed, so the next frame is drawn (the setters
    /// call it; a node that draws something of its own calls it when that changes).
    void markChanged();

    /// A still node rarely changes (a board under moving pieces): its parent draws it, with
    /// the parent's other still children, once into a canvas at the output's resolution and
    /// copies that each frame. The canvas is drawn again only when a still child or a node
    /// under one changes, the parent moves, or the output changes size.
    /// Still children draw among themselves by z-order, then order of adding; all of them lie
    /// beneath the parent's own picture and every moving child, whatever its z-order.
    void setStill(bool still);
    bool isStill() const { return still_; }
    /// Says this node's still children cover the screen with opaque pixels: their canvas is
    /// copied without blending, and the frame need not be cleared under it.
    void setStillChildrenOpaque(bool opaque) { stillOpaque_ = opaque; }
    /// Times this node's still children were drawn into their canvas.
    int getStillRedrawCount() const;

  protected:
    ~Node() override;

  private:
    template <class T>
    void change(T& field, T value) {
        if (field == value)
            return;
        field = value;
        markChanged();
    }
    void insertSorted(Node* child);
    void detachChild(Node* child, bool cleanup);
    void drawStillChildren(Renderer* renderer, const AffineTransform& world);

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float rotation_ = 0;
    float scaleX_ = 1;
    float scaleY_ = 1;
    bool flippedX_ = false;
    bool flippedY_ = false;
    std::uint8_t opacity_ = 255;
    Color3B color_;
    bool visible_ = true;
    bool running_ = false;
    bool leaving_ = false;  // its parent is removing it: a second removal meanwhile is skipped
    bool still_ = false;
    bool stillOpaque_ = false;
    bool stillStale_ = false;  // a still child changed since their canvas was drawn
    int stillChildren_ = 0;
    std::unique_ptr<CanvasCache> stillCanvas_;
    int tag_ = -1;
    int z_ = 0;
    std::uint64_t arrival_ = 0;
    std::uint64_t serial_;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
};

}  // namespace lark
