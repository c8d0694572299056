// A cached subtree is drawn into its canvas once and copied after, until it changes.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/CachedNode.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace lark;

// A board of a background and a cell cached under a holder, and a piece above it.
class CachedNodeTest : public larktest::SceneTest {
  protected:
    // The base class goes first, because the assets folder and the scene are used right after it.
    // The frame at the end draws the board into its canvas once, so the tests start from a redraw
    // count of 1.
    void SetUp() override {
        SceneTest::SetUp();
        larktest::writePngHeader(assets() / "back.png", 720, 1136);
        larktest::writePngHeader(assets() / "cell.png", 60, 60);
        larktest::writePngHeader(assets() / "piece.png", 70, 70);
        holder_ = Node::create();
        board_ = CachedNode::create();
        board_->setOpaque(true);
        back_ = Sprite::create("back.png");
        back_->setAnchorPoint({0, 0});
        cell_ = Sprite::create("cell.png");
        cell_->setPosition(100, 100);
        label_ = Label::createWithSystemFont("3", "", 20);
        board_->addChild(back_);
        board_->addChild(cell_);
        board_->addChild(label_);
        holder_->addChild(board_);
        scene()->addChild(holder_, 0);
        piece_ = Sprite::create("piece.png");
        scene()->addChild(piece_, 1);
        runFrames(1);
    }

    // Times the board was drawn into its canvas over `frames` frames.
    int redrawsOver(int frames) {
        const int before = board_->getRedrawCount();
        runFrames(frames);
        return board_->getRedrawCount() - before;
    }

    // Plain pointers to nodes that the scene tree holds, so they are good for as long as the nodes
    // stay in the tree.
    Node* holder_ = nullptr;
    CachedNode* board_ = nullptr;
    Sprite* back_ = nullptr;
    Sprite* cell_ = nullptr;
    Label* label_ = nullptr;
    Sprite* piece_ = nullptr;
};

TEST_F(CachedNodeTest, TheBoardIsDrawnOnceAndCopiedUnderThePieces) {
    EXPECT_EQ(board_->getRedrawCount(), 1);
    const auto& frame = renderer().lastFrame();
    // One draw for the canvas and one for the piece. The background, the cell and the label show
    // up only among the three draws inside the canvas.
    ASSERT_EQ(frame.size(), 2u);
    EXPECT_TRUE(renderer().isCanvas(frame[0].texture));
    EXPECT_TRUE(frame[0].quad.opaque);
    EXPECT_EQ(renderer().pathOf(frame[1].texture), (assets() / "piece.png").string());
    const auto inside = renderer().canvasDraws(frame[0].texture);
    ASSERT_EQ(inside.size(), 3u);
    EXPECT_EQ(renderer().pathOf(inside[0].texture), (assets() / "back.png").string());
    EXPECT_EQ(renderer().pathOf(inside[1].texture), (assets() / "cell.png").string());

    // A piece dragged for half a second: every frame presents, the board is never redrawn.
    const int presented = renderer().framesPresented();
    for (int i = 0; i < 30; ++i) {
        // Runs from 1 to 30, so the position differs in every frame and each one has something new
        // to present.
        piece_->setPosition(static_cast<float>(i + 1), 0);
        runFrames(1);
    }
    EXPECT_EQ(renderer().framesPresented() - presented, 30);
    EXPECT_EQ(board_->getRedrawCount(), 1);
    // The renderer's own count agrees with the one the board keeps.
    EXPECT_EQ(renderer().canvasRedraws(), 1);
}

// Opens the fixture's protected nodes to the functions in the table below, which reach them
// through a reference from outside the class.
class CachedNodeChanges : public CachedNodeTest {
  public:
    Node* holder() const { return holder_; }
    CachedNode* board() const { return board_; }
    Sprite* cell() const { return cell_; }
    Label* label() const { return label_; }
    Sprite* piece() const { return piece_; }
    // As the window does: the output changes size and the window asks for a new picture.
    void resize() {
        renderer().resizeOutput();
        input(InputEvent::Kind::Exposed, 0, 0);
    }
};

TEST_F(CachedNodeChanges, OnlyChangesOfTheBoardOrTheScreenDrawItAgain) {
    // The changes pile up on one board, each case starting from what the last one left. Removing
    // the cell has to stay at the end, because earlier cases use its pointer. Adding an empty node
    // counts as a change although it shows nothing, and so does moving the board or its parent.
    const std::vector<std::pair<const char*, std::function<void(CachedNodeChanges&)>>> cases = {
        {"a cell moved", [](CachedNodeChanges& t) { t.cell()->setPosition(160, 100); }},
        {"a cell faded", [](CachedNodeChanges& t) { t.cell()->setOpacity(10); }},
        {"a cell hidden", [](CachedNodeChanges& t) { t.cell()->setVisible(false); }},
        {"a cell's new picture", [](CachedNodeChanges& t) { t.cell()->setTexture("piece.png"); }},
        {"a hint added", [](CachedNodeChanges& t) { t.board()->addChild(Sprite::create("cell.png")); }},
        {"a grandchild added", [](CachedNodeChanges& t) { t.cell()->addChild(Node::create()); }},
        {"a label's new text", [](CachedNodeChanges& t) { t.label()->setString("4"); }},
        {"the board moved", [](CachedNodeChanges& t) { t.board()->setPosition(1, 0); }},
        {"the board's parent moved", [](CachedNodeChanges& t) { t.holder()->setPosition(0, 1); }},
        {"the window resized", [](CachedNodeChanges& t) { t.resize(); }},
        {"a cell removed", [](CachedNodeChanges& t) { t.cell()->removeFromParent(); }},
    };
    for (const auto& [name, change] : cases) {
        // Three quiet frames show that the previous change has settled and is not counted again.
        EXPECT_EQ(redrawsOver(3), 0) << name << ", before";
        change(*this);
        // Exactly one over ten frames: the change is noticed, and the new canvas is then reused.
        EXPECT_EQ(redrawsOver(10), 1) << name;
    }
    // Changes beside it leave it be.
    piece()->setRotation(90);
    // The piece is a sibling of the board's holder and not part of the cached subtree.
    piece()->addChild(Node::create());
    EXPECT_EQ(redrawsOver(10), 0);
}

TEST_F(CachedNodeTest, AHiddenBoardIsNeitherDrawnNorCopied) {
    board_->setVisible(false);
    runFrames(1);
    // Only the piece is left.
    ASSERT_EQ(renderer().lastFrame().size(), 1u);
    EXPECT_EQ(board_->getRedrawCount(), 1);
    cell_->setPosition(0, 0);  // changed while hidden: drawn again once shown
    runFrames(2);
    board_->setVisible(true);
    // The move made while hidden was not lost, and showing the board again costs a single redraw
    // for both.
    EXPECT_EQ(redrawsOver(3), 1);
    EXPECT_EQ(renderer().lastFrame().size(), 2u);
}

TEST_F(CachedNodeTest, ANewRendererGetsACanvasOfItsOwn) {
    NullRenderer other;
    director().setRenderer(&other);
    runFrames(1);
    ASSERT_FALSE(other.lastFrame().empty());
    EXPECT_TRUE(other.isCanvas(other.lastFrame()[0].texture));
    // A canvas belongs to the renderer that made it, so the board has to be drawn again for the
    // new one.
    EXPECT_EQ(board_->getRedrawCount(), 2);
    // The other renderer is local to this test, so the director must be given the fixture's one
    // back before it goes.
    director().setRenderer(&renderer());
    runFrames(1);
    // Coming back costs a third drawing: the canvas made earlier with this renderer is not picked
    // up again.
    EXPECT_EQ(board_->getRedrawCount(), 3);
    EXPECT_TRUE(renderer().isCanvas(renderer().lastFrame()[0].texture));
}

}  // namespace
