// Still children are drawn into their parent's canvas once and copied after, until they change.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace lark;

// A board under a holder: a background, a cell and a label, all still, and a moving piece
// added before them, below them in z-order.
class StillNodeTest : public larktest::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        larktest::writePngHeader(assets() / "back.png", 720, 1136);
        larktest::writePngHeader(assets() / "cell.png", 60, 60);
        larktest::writePngHeader(assets() / "piece.png", 70, 70);
        holder_ = Node::create();
        board_ = Node::create();
        board_->setStillChildrenOpaque(true);
        piece_ = Sprite::create("piece.png");
        board_->addChild(piece_, -1);
        back_ = still(Sprite::create("back.png"));
        back_->setAnchorPoint({0, 0});
        cell_ = still(Sprite::create("cell.png"));
        cell_->setPosition(100, 100);
        label_ = still(Label::createWithSystemFont("3", "", 20));
        board_->addChild(back_);
        board_->addChild(cell_);
        board_->addChild(label_);
        holder_->addChild(board_);
        scene()->addChild(holder_, 0);
        runFrames(1);
    }

    template <class T>
    static T* still(T* node) {
        node->setStill(true);
        return node;
    }

    // Times the board was drawn into its canvas over `frames` frames.
    int redrawsOver(int frames) {
        const int before = board_->getStillRedrawCount();
        runFrames(frames);
        return board_->getStillRedrawCount() - before;
    }

    Node* holder_ = nullptr;
    Node* board_ = nullptr;
    Sprite* back_ = nullptr;
    Sprite* cell_ = nullptr;
    Label* label_ = nullptr;
    Sprite* piece_ = nullptr;
};

TEST_F(StillNodeTest, TheBoardIsDrawnOnceAndCopiedUnderThePieces) {
    EXPECT_EQ(board_->getStillRedrawCount(), 1);
    const auto& frame = renderer().lastFrame();
    ASSERT_EQ(frame.size(), 2u);
    EXPECT_TRUE(renderer().isCanvas(frame[0].texture));
    EXPECT_TRUE(frame[0].quad.opaque);
    // Below the still ones in z-order, and still drawn over their canvas.
    EXPECT_EQ(renderer().pathOf(frame[1].texture), (assets() / "piece.png").string());
    const auto inside = renderer().canvasDraws(frame[0].texture);
    ASSERT_EQ(inside.size(), 3u);
    EXPECT_EQ(renderer().pathOf(inside[0].texture), (assets() / "back.png").string());
    EXPECT_EQ(renderer().pathOf(inside[1].texture), (assets() / "cell.png").string());
    // The still ones stay where they are in the tree, found by tag as before.
    EXPECT_EQ(board_->getChildren().size(), 4u);

    // A piece dragged for half a second: every frame presents, the board is never redrawn.
    const int presented = renderer().framesPresented();
    for (int i = 0; i < 30; ++i) {
        piece_->setPosition(static_cast<float>(i + 1), 0);
        runFrames(1);
    }
    EXPECT_EQ(renderer().framesPresented() - presented, 30);
    EXPECT_EQ(board_->getStillRedrawCount(), 1);
    EXPECT_EQ(renderer().canvasRedraws(), 1);
}

class StillNodeChanges : public StillNodeTest {
  public:
    Node* holder() const { return holder_; }
    Node* board() const { return board_; }
    Sprite* cell() const { return cell_; }
    Label* label() const { return label_; }
    Sprite* piece() const { return piece_; }
    // As the window does: the output changes size and the window asks for a new picture.
    void resize() {
        renderer().resizeOutput();
        input(InputEvent::Kind::Exposed, 0, 0);
    }
};

TEST_F(StillNodeChanges, OnlyChangesOfTheBoardOrTheScreenDrawItAgain) {
    using Change = std::function<void(StillNodeChanges&)>;
    const std::vector<std::pair<const char*, Change>> cases = {
        {"a cell moved", [](StillNodeChanges& t) { t.cell()->setPosition(160, 100); }},
        {"a cell faded", [](StillNodeChanges& t) { t.cell()->setOpacity(10); }},
        {"a cell hidden", [](StillNodeChanges& t) { t.cell()->setVisible(false); }},
        {"a cell's new picture", [](StillNodeChanges& t) { t.cell()->setTexture("piece.png"); }},
        {"a hint added",
         [](StillNodeChanges& t) { t.board()->addChild(still(Sprite::create("cell.png")), 1); }},
        {"a grandchild added", [](StillNodeChanges& t) { t.cell()->addChild(Node::create()); }},
        {"a label's new text", [](StillNodeChanges& t) { t.label()->setString("4"); }},
        {"the board moved", [](StillNodeChanges& t) { t.board()->setPosition(1, 0); }},
        {"the board's parent moved", [](StillNodeChanges& t) { t.holder()->setPosition(0, 1); }},
        {"the window resized", [](StillNodeChanges& t) { t.resize(); }},
        {"a cell reordered", [](StillNodeChanges& t) { t.cell()->setLocalZOrder(3); }},
        {"a cell removed", [](StillNodeChanges& t) { t.cell()->removeFromParent(); }},
        {"the piece made still", [](StillNodeChanges& t) { t.piece()->setStill(true); }},
        {"the label no longer still", [](StillNodeChanges& t) { t.label()->setStill(false); }},
    };
    for (const auto& [name, change] : cases) {
        EXPECT_EQ(redrawsOver(3), 0) << name << ", before";
        change(*this);
        EXPECT_EQ(redrawsOver(10), 1) << name;
    }
    // Changes beside them leave them be.
    piece()->setStill(false);
    runFrames(1);
    const int before = board()->getStillRedrawCount();
    piece()->setRotation(90);
    piece()->addChild(Node::create());
    board()->addChild(Sprite::create("cell.png"));
    label()->setString("4");  // the text it already shows
    EXPECT_EQ(redrawsOver(10), 0);
    EXPECT_EQ(board()->getStillRedrawCount(), before);
}

TEST_F(StillNodeTest, AHiddenBoardIsNeitherDrawnNorCopied) {
    board_->setVisible(false);
    runFrames(1);
    ASSERT_EQ(renderer().lastFrame().size(), 0u);
    EXPECT_EQ(board_->getStillRedrawCount(), 1);
    cell_->setPosition(0, 0);  // changed while hidden: drawn again once shown
    runFrames(2);
    board_->setVisible(true);
    EXPECT_EQ(redrawsOver(3), 1);
    EXPECT_EQ(renderer().lastFrame().size(), 2u);
}

TEST_F(StillNodeTest, StillChildrenOfAStillChildDrawIntoTheOuterCanvas) {
    auto* inner = still(Node::create());
    inner->setPosition(10, 0);
    inner->addChild(still(Sprite::create("cell.png")));
    inner->addChild(Sprite::create("piece.png"));
    board_->addChild(inner);
    runFrames(1);
    const auto& frame = renderer().lastFrame();
    ASSERT_EQ(frame.size(), 2u);
    const auto inside = renderer().canvasDraws(frame[0].texture);
    ASSERT_EQ(inside.size(), 5u);
    EXPECT_EQ(renderer().pathOf(inside[3].texture), (assets() / "cell.png").string());
    EXPECT_EQ(renderer().pathOf(inside[4].texture), (assets() / "piece.png").string());
    EXPECT_EQ(inside[3].quad.corners[0].x, 10 - 30);  // under the inner node's move
    // A change deep inside reaches the outer canvas.
    inner->getChildren()[0]->setOpacity(20);
    EXPECT_EQ(redrawsOver(2), 1);
}

TEST_F(StillNodeTest, ANewRendererGetsACanvasOfItsOwn) {
    NullRenderer other;
    director().setRenderer(&other);
    runFrames(1);
    ASSERT_FALSE(other.lastFrame().empty());
    EXPECT_TRUE(other.isCanvas(other.lastFrame()[0].texture));
    EXPECT_EQ(board_->getStillRedrawCount(), 2);
    director().setRenderer(&renderer());
    runFrames(1);
    EXPECT_EQ(board_->getStillRedrawCount(), 3);
    EXPECT_TRUE(renderer().isCanvas(renderer().lastFrame()[0].texture));
}

class StillNodeOrder : public larktest::SceneTest {};

// Still children draw by z-order, then order of adding, and all beneath the parent's own
// picture and every moving child, even one of a lower z-order.
TEST_F(StillNodeOrder, StillChildrenKeepTheirOrderAndLieBeneathAllThatMoves) {
    const struct {
        const char* name;
        int z;
        bool still;
    } children[] = {{"s1", 2, true}, {"m1", -5, false}, {"s2", -1, true},
                    {"s3", 2, true}, {"m2", 0, false},  {"s4", -1, true}};
    larktest::writePngHeader(assets() / "parent.png", 720, 1136);
    Sprite* parent = Sprite::create("parent.png");
    for (const auto& child : children) {
        const std::string file = std::string(child.name) + ".png";
        larktest::writePngHeader(assets() / file, 10, 10);
        Sprite* sprite = Sprite::create(file);
        sprite->setStill(child.still);
        parent->addChild(sprite, child.z);
    }
    scene()->addChild(parent);
    runFrames(1);
    const auto names = [this](const std::vector<NullRenderer::Draw>& draws) {
        std::vector<std::string> out;
        for (const auto& draw : draws) {
            const std::string path = renderer().pathOf(draw.texture);
            out.push_back(path.substr(path.rfind('/') + 1));
        }
        return out;
    };
    const auto& frame = renderer().lastFrame();
    EXPECT_EQ(names(frame), (std::vector<std::string>{"canvas", "m1.png", "parent.png", "m2.png"}));
    ASSERT_FALSE(frame.empty());
    EXPECT_EQ(names(renderer().canvasDraws(frame[0].texture)),
              (std::vector<std::string>{"s2.png", "s4.png", "s1.png", "s3.png"}));
}

}  // namespace
