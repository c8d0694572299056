/*
 * Checks the order of a node's children, the reference counts around adding and removing, and the
 * mapping of points between a node's own space and the world. The trees are built without a scene,
 * so a node with no parent maps straight to the world. Nodes come from create() held only by the
 * pool, which a frame drains; that is why the raw pointers need no release in the tests that run
 * no frame, and why the one that runs a frame retains its parent first.
 */
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "tests/support/EngineTest.h"

namespace {

using lark::Node;
using lark::Vec2;

class NodeTest : public larktest::EngineTest {};

// Turned and scaled points go through float arithmetic, so they are compared within a thousandth
// and not exactly.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
}

// The arguments of addChild are the child, its z and its tag, and the tags here number the
// arrivals. Sorted by z (-1, 0, 2, 2) they read 4, 2, 1, 3: of the two at z 2, the one added first
// comes first.
TEST_F(NodeTest, ChildrenSortByZThenByArrival) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    parent->addChild(a, 2, 1);
    parent->addChild(b, 0, 2);
    parent->addChild(c, 2, 3);
    parent->addChild(d, -1, 4);
    std::vector<int> tags;
    for (Node* child : parent->getChildren())
        tags.push_back(child->getTag());
    EXPECT_EQ(tags, (std::vector<int>{4, 2, 1, 3}));
    EXPECT_EQ(parent->getChildByTag(3), c);
    EXPECT_EQ(parent->getChildByTag(99), nullptr);

    // Raising a child's z moves it after its new equals.
    b->setLocalZOrder(2);
    EXPECT_EQ(parent->getChildren().back(), b);
}

TEST_F(NodeTest, BringToFrontRaisesAChildAboveItsEqualsOnly) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* top = Node::create();
    parent->addChild(a, 2, 1);
    parent->addChild(b, 2, 2);
    parent->addChild(c, 2, 3);
    parent->addChild(top, 3, 4);
    // Reads the children afresh on each call, since every bringToFront may change their order.
    const auto tags = [parent] {
        std::vector<int> out;
        for (const Node* child : parent->getChildren())
            out.push_back(child->getTag());
        return out;
    };
    a->bringToFront();
    EXPECT_EQ(tags(), (std::vector<int>{2, 3, 1, 4})) << "above its equals, below higher z";
    // From 2, 3, 1 raising b gives 3, 1, 2, and raising a then gives 3, 2, 1. The node at z 3
    // stays last throughout.
    b->bringToFront();
    a->bringToFront();
    EXPECT_EQ(tags(), (std::vector<int>{3, 2, 1, 4}));
    top->bringToFront();
    EXPECT_EQ(tags(), (std::vector<int>{3, 2, 1, 4}));
    Node::create()->bringToFront();  // no parent: nothing to do
}

TEST_F(NodeTest, RemovedChildIsReleased) {
    Node* parent = Node::create();
    // Without this the drain below would free the parent, and the child with it.
    parent->retain();
    Node* child = Node::create();
    parent->addChild(child);
    runFrames(1);  // drains the pool: only the parent holds the child now
    EXPECT_EQ(child->getReferenceCount(), 1);
    // The test's own hold makes the count 2, and removal takes the parent's away. That leaves 1,
    // so the child can still be read until the release below.
    child->retain();
    parent->removeChild(child);
    EXPECT_EQ(child->getReferenceCount(), 1);
    EXPECT_EQ(child->getParent(), nullptr);
    child->release();
    parent->release();
}

// position is where the anchor goes, and anchor is a fraction of the content size. local is a
// point measured from the content's lower left corner, and world is where it should land.
struct TransformCase {
    const char* name;
    Vec2 position;
    Vec2 anchor;
    float rotation;
    float scale;
    Vec2 local;
    Vec2 world;
};

// In the first quarter turn the anchor (1, 0) is the content point (70, 0), placed at (10, 198).
// The point (0, 0) lies 70 to its left, which a clockwise quarter turn makes 70 above, giving (10,
// 268).
TEST_F(NodeTest, TransformsMapContentToParentAndBack) {
    // A 70 x 210 node (a one-by-three piece): rotation is clockwise, y points up.
    const TransformCase cases[] = {
        {"plain", {10, 198}, {0, 0}, 0, 1, {0, 0}, {10, 198}},
        {"anchor centre", {100, 100}, {0.5f, 0.5f}, 0, 1, {35, 105}, {100, 100}},
        {"quarter turn, anchor bottom-right", {10, 198}, {1, 0}, 90, 1, {0, 0}, {10, 268}},
        {"quarter turn top-left corner", {10, 198}, {1, 0}, 90, 1, {0, 210}, {220, 268}},
        {"half turn, anchor top-right", {10, 198}, {1, 1}, 180, 1, {0, 0}, {80, 408}},
        {"three quarters, anchor top-left", {10, 198}, {0, 1}, 270, 1, {70, 210}, {10, 268}},
        {"scaled", {0, 0}, {0, 0}, 0, 2, {35, 10}, {70, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = Node::create();
        node->setContentSize({70, 210});
        node->setPosition(c.position);
        node->setAnchorPoint(c.anchor);
        node->setRotation(c.rotation);
        node->setScale(c.scale);
        expectNear(node->convertToWorldSpace(c.local), c.world);
        // The way back must undo the way out, so each row checks the inverse too.
        expectNear(node->convertToNodeSpace(c.world), c.local);
    }
}

// The parent's scale applies to the child's position: 100 + 2 x 10 = 120 and 50 + 2 x 10 = 70. On
// the way back, 2 up in the world is 1 up in the child.
TEST_F(NodeTest, WorldTransformFollowsParents) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    Node* child = Node::create();
    child->setPosition(10, 10);
    parent->addChild(child);
    expectNear(child->convertToWorldSpace({0, 0}), {120, 70});
    expectNear(child->convertToNodeSpace({120, 72}), {0, 1});
}

// The turn swaps the sides, so 70 x 210 becomes 210 x 70. The content lay to the left of its
// anchor and above it; turned, it lies above and to the right, so the box begins at the position
// itself.
TEST_F(NodeTest, BoundingBoxOfATurnedNode) {
    Node* node = Node::create();
    node->setContentSize({70, 210});
    node->setAnchorPoint({1, 0});
    node->setRotation(90);
    node->setPosition(10, 198);
    const lark::Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 10, 1e-3);
    EXPECT_NEAR(box.origin.y, 198, 1e-3);
    EXPECT_NEAR(box.size.width, 210, 1e-3);
    EXPECT_NEAR(box.size.height, 70, 1e-3);
}

TEST_F(NodeTest, ClassNameIsTheMostDerivedWithoutNamespace) {
    EXPECT_EQ(lark::Scene::create()->getClassName(), "Scene");
    EXPECT_EQ(lark::Layer::create()->getClassName(), "Layer");
}

}  // namespace
