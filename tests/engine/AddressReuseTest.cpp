// A renderer made where a freed one was, and a node made where a freed one was: what the old
// renderer made is never drawn with or released into the new one, and the old node's pause
// never holds the new one.

#include <gtest/gtest.h>

#include <cstddef>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Scheduler.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace lark;

/// A running scene drawn by a renderer in storage of the test's own, where a second renderer
/// can take the first one's place.
class RendererReuseTest : public larktest::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        larktest::writePngHeader(assets() / "a.png", 40, 40);
        larktest::writePngHeader(assets() / "b.png", 40, 40);
        renderer_ = new (storage_) NullRenderer();
        director().setRenderer(renderer_);
    }
    void TearDown() override {
        SceneTest::TearDown();  // the director ends while its renderer is still there
        renderer_->~NullRenderer();
    }
    /// Ends the renderer and makes a fresh one at its address, which the director is given.
    NullRenderer& replaceRenderer() {
        renderer_->~NullRenderer();
        renderer_ = new (storage_) NullRenderer();
        director().setRenderer(renderer_);
        return *renderer_;
    }
    /// What each draw of the renderer's last frame shows: a file, "text:..." or "canvas";
    /// "" for a texture it does not have.
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (const auto& draw : renderer_->lastFrame())
            out.push_back(renderer_->pathOf(draw.texture));
        return out;
    }
    std::string file(const char* name) const { return (assets() / name).string(); }

    alignas(NullRenderer) std::byte storage_[sizeof(NullRenderer)];
    NullRenderer* renderer_ = nullptr;
};

TEST_F(RendererReuseTest, ALabelIsRenderedAnewAndNeverReleasedIntoTheNewRenderer) {
    Label* label = Label::createWithSystemFont("old", "", 20);
    scene()->addChild(label);
    runFrames(1);
    replaceRenderer();
    scene()->addChild(Sprite::create("a.png"));
    runFrames(1);
    EXPECT_EQ(shown(), (std::vector<std::string>{"text:old", file("a.png")}));
    label->removeFromParent();
    runFrames(1);
    EXPECT_EQ(shown(), std::vector<std::string>{file("a.png")});
}

TEST_F(RendererReuseTest, APictureIsLoadedAnewAndNeverReleasedIntoTheNewRenderer) {
    Sprite* old = Sprite::create("a.png");
    old->retain();  // its texture outlives the renderer that made it
    replaceRenderer();
    scene()->addChild(Label::createWithSystemFont("new", "", 20));
    scene()->addChild(Sprite::create("a.png"));
    runFrames(1);
    EXPECT_EQ(shown(), (std::vector<std::string>{"text:new", file("a.png")}));
    old->release();
    runFrames(1);
    scene()->getChildren().back()->setOpacity(100);  // so the frame is drawn
    runFrames(1);
    EXPECT_EQ(shown(), (std::vector<std::string>{"text:new", file("a.png")}));
}

TEST_F(RendererReuseTest, ACanvasIsNeverReleasedIntoTheNewRenderer) {
    Node* board = Node::create();
    board->retain();
    Sprite* back = Sprite::create("a.png");
    back->setStill(true);
    board->addChild(back);
    scene()->addChild(board);
    runFrames(1);
    ASSERT_EQ(shown(), std::vector<std::string>{"canvas"});
    board->removeFromParent();  // off the screen, its canvas kept
    replaceRenderer();
    scene()->addChild(Label::createWithSystemFont("new", "", 20));
    scene()->addChild(Sprite::create("b.png"));
    runFrames(1);
    board->release();
    scene()->getChildren().back()->setOpacity(100);
    runFrames(1);
    EXPECT_EQ(shown(), (std::vector<std::string>{"text:new", file("b.png")}));
}

/// A node that counts its updates.
class Ticker : public Node {
  public:
    ~Ticker() override = default;
    void update(float /*dt*/) override { ++updates; }
    int updates = 0;
};

class SchedulerReuseTest : public larktest::EngineTest {};

TEST_F(SchedulerReuseTest, APauseHoldsItsNodeAndNotTheNextOneAtItsAddress) {
    Scheduler scheduler;  // of its own: nothing tells it when its targets go
    alignas(Ticker) std::byte storage[sizeof(Ticker)];
    auto* gone = new (storage) Ticker();
    scheduler.pauseTarget(gone);
    gone->~Ticker();
    auto* next = new (storage) Ticker();
    scheduler.scheduleUpdate(next, false);
    scheduler.tick(0.1);
    EXPECT_EQ(next->updates, 1);
    scheduler.pauseTarget(next);
    scheduler.tick(0.1);
    EXPECT_EQ(next->updates, 1);
    scheduler.forgetTarget(next);
    scheduler.releaseRemoved();
    next->~Ticker();
}

}  // namespace
