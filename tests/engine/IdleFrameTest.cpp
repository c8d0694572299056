// Frames with nothing new on screen draw and present nothing, while time still runs.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Action.h"
#include "engine/services/TaskQueue.h"
#include "engine/ui/Label.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/Sprite.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace lark;

// Both pictures are 40 by 40, so swapping a.png for b.png changes the texture without changing the
// sprite's size.
class IdleFrameTest : public larktest::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        larktest::writePngHeader(assets() / "a.png", 40, 40);
        larktest::writePngHeader(assets() / "b.png", 40, 40);
    }

    // Presents during `frames` frames.
    int presentsOver(int frames) {
        // The renderer's counter runs on through the whole test, so only the difference across
        // these frames is returned.
        const int before = renderer().framesPresented();
        runFrames(frames);
        return renderer().framesPresented() - before;
    }
};

// What a change acts on: a holder in the scene with a sprite and a label in it.
struct World {
    Node* holder = nullptr;
    Sprite* sprite = nullptr;
    Label* label = nullptr;
};

// `presents` is an exact count over `frames` frames: a missing present fails the case just as a
// needless one does.
struct ChangeCase {
    const char* name;
    std::function<void(World&)> change;
    int frames;
    int presents;
};

TEST_F(IdleFrameTest, AStillScenePresentsOnceAndThenNotUntilSomethingChanges) {
    auto* sprite = Sprite::create("a.png");
    scene()->addChild(sprite);
    // The first frame shows the new sprite; the 120 after it find nothing changed and leave the
    // screen alone.
    EXPECT_EQ(presentsOver(1), 1);
    EXPECT_EQ(presentsOver(120), 0);
    const auto* frame = &renderer().lastFrame();
    ASSERT_EQ(frame->size(), 1u);  // the last picture presented is still the current one
    sprite->setPosition(10, 10);
    // Only the first of the 60 frames has the move to show.
    EXPECT_EQ(presentsOver(60), 1);
}

// Setters that leave the state as it was must cost nothing, a single change costs one present, and
// an action costs one for each frame in which it alters something.
TEST_F(IdleFrameTest, EachChangeBringsExactlyThePresentsItNeeds) {
    const ChangeCase cases[] = {
        {"nothing", [](World&) {}, 10, 0},
        {"a node moved", [](World& w) { w.sprite->setPosition(50, 60); }, 10, 1},
        {"a node put where it already is", [](World& w) { w.sprite->setPosition(0, 0); }, 10, 0},
        {"turned", [](World& w) { w.sprite->setRotation(90); }, 10, 1},
        {"scaled", [](World& w) { w.sprite->setScale(2); }, 10, 1},
        {"faded", [](World& w) { w.sprite->setOpacity(100); }, 10, 1},
        {"hidden", [](World& w) { w.sprite->setVisible(false); }, 10, 1},
        {"shown while shown", [](World& w) { w.sprite->setVisible(true); }, 10, 0},
        {"anchored elsewhere",
         [](World& w) {
             w.sprite->setAnchorPoint({0, 0});
         },
         10, 1},
        {"mirrored", [](World& w) { w.sprite->setFlippedX(true); }, 10, 1},
        {"tinted",
         [](World& w) {
             w.sprite->setColor({1, 2, 3});
         },
         10, 1},
        {"a parent moved", [](World& w) { w.holder->setPosition(5, 5); }, 10, 1},
        {"a child added", [](World& w) { w.holder->addChild(Node::create()); }, 10, 1},
        {"a child removed", [](World& w) { w.holder->removeChild(w.sprite); }, 10, 1},
        {"reordered", [](World& w) { w.sprite->setLocalZOrder(5); }, 10, 1},
        {"another picture", [](World& w) { w.sprite->setTexture("b.png"); }, 10, 1},
        {"a label's new text", [](World& w) { w.label->setString("new"); }, 10, 1},
        {"a label's same text", [](World& w) { w.label->setString("old"); }, 10, 0},
        {"a label's new colour",
         [](World& w) {
             w.label->setTextColor({9, 9, 9});
         },
         10, 1},
        // 30 frames of half a second, each with a new angle; none after it ends.
        {"a turn over half a second",
         [](World& w) { w.sprite->runAction(RotateTo::create(0.5, 90)); }, 40, 30},
        {"a fade over half a second", [](World& w) { w.sprite->runAction(FadeTo::create(0.5, 0)); },
         40, 30},
        {"a delay and a call that change nothing",
         [](World& w) {
             // A running action is no reason to draw by itself: the delay passes and the empty
             // call runs, all without a present.
             w.sprite->runAction(
                 Sequence::create({DelayTime::create(0.2), CallFunc::create([] {})}));
         },
         40, 0},
        {"a delay and then a move",
         [](World& w) {
             // The pointer is copied into the inner lambda, which runs frames after this function
             // has returned. At 60 frames a second the delay takes about 12 frames, well within
             // the 40, and only the move after it is presented.
             Sprite* sprite = w.sprite;
             sprite->runAction(Sequence::create({DelayTime::create(0.2), CallFunc::create([sprite] {
                                                     sprite->setPosition(7, 7);
                                                 })}));
         },
         40, 1},
        {"a turn repeated forever",
         [](World& w) {
             // Each quarter turn takes 15 frames and the next starts right after it, so the angle
             // differs in each of the 40 frames and each one is presented.
             w.sprite->runAction(RepeatForever::create(
                 Sequence::create({RotateTo::create(0.25, 90), RotateTo::create(0.25, 0)})));
         },
         40, 40},
        {"a posted task that changes a label",
         [](World& w) {
             // The task runs in one of the frames being counted, not here, so the change it makes
             // has to be noticed from within the frame loop.
             Label* label = w.label;
             mainThreadTasks().post([label] { label->setString("posted"); });
         },
         10, 1},
        {"a posted task that changes nothing", [](World&) { mainThreadTasks().post([] {}); }, 10,
         0},
        {"a message box opened", [](World&) { showMessageBox("text", "title"); }, 10, 1},
        {"the window uncovered or resized",
         [](World&) {
             // No node changes here, yet what the window showed may be gone, so the same scene has
             // to be presented once more.
             InputEvent exposed;
             exposed.kind = InputEvent::Kind::Exposed;
             Director::getInstance()->handleInput(exposed);
         },
         10, 1},
    };
    // Every case gets a holder, sprite and label of its own, so no change or running action
    // carries over into the next case.
    for (const ChangeCase& c : cases) {
        World world;
        world.holder = Node::create();
        world.sprite = Sprite::create("a.png");
        // The case that puts the node where it already is sets the same 0, 0 again.
        world.sprite->setPosition(0, 0);
        world.label = Label::createWithSystemFont("old", "", 20);
        world.holder->addChild(world.sprite);
        world.holder->addChild(world.label);
        scene()->addChild(world.holder);
        // Adding the holder is itself a change. These frames present it before the counting
        // starts, so that it isn't taken for part of the case.
        runFrames(2);
        c.change(world);
        EXPECT_EQ(presentsOver(c.frames), c.presents) << c.name;
        // A box opened by the case would otherwise stay up over the cases that follow.
        messageBoxes().clear();
        world.holder->removeFromParent();
        // Lets the removal of the holder reach the screen before the next world is built.
        runFrames(1);
    }
}

// Two boxes are queued and only one shows at a time, so each dismissal changes the picture once:
// first to the second box, then to the bare scene.
TEST_F(IdleFrameTest, ClosingAMessageBoxShowsTheSceneAgain) {
    showMessageBox("one", "title");
    showMessageBox("two", "title");
    runFrames(1);
    EXPECT_EQ(presentsOver(10), 0);
    messageBoxes().dismiss();  // the second box comes up
    EXPECT_EQ(presentsOver(10), 1);
    messageBoxes().dismiss();
    EXPECT_EQ(presentsOver(10), 1);
    // The scene holds no sprites or labels, so with both boxes gone the last picture has nothing
    // in it.
    EXPECT_EQ(renderer().lastFrame().size(), 0u);
}

TEST_F(IdleFrameTest, TimersDelaysAndTasksKeepTheirTimeWhileNothingIsDrawn) {
    int ticks = 0;
    int delayedAtFrame = -1;
    int tasksRun = 0;
    auto* node = Node::create();
    scene()->addChild(node);
    // Presents the added node first, so that the 60 frames below can be expected to present
    // nothing.
    runFrames(1);
    // The delay is measured in frames from here, whatever the director has counted before.
    const auto start = director().getTotalFrames();
    node->schedule([&](float) { ++ticks; }, 0.25f, "tick");
    node->runAction(Sequence::create({DelayTime::create(0.5), CallFunc::create([&] {
                                          delayedAtFrame =
                                              static_cast<int>(director().getTotalFrames() - start);
                                      })}));
    mainThreadTasks().post([&] { ++tasksRun; });
    // The 60 frames make one second: the 0.25 second timer fires 4 times, and the 0.5 second delay
    // ends at frame 30. None of the three callbacks touches the scene, so nothing is presented.
    EXPECT_EQ(presentsOver(60), 0);
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(delayedAtFrame, 30);
    EXPECT_EQ(tasksRun, 1);
}

TEST_F(IdleFrameTest, ANewRendererGetsAPictureAtOnce) {
    scene()->addChild(Sprite::create("a.png"));
    runFrames(2);
    NullRenderer other;
    // The scene was already shown on the old renderer and hasn't changed since. The new one has no
    // picture yet, so the first of the three frames must present and the other two must not.
    director().setRenderer(&other);
    runFrames(3);
    EXPECT_EQ(other.framesPresented(), 1);
    ASSERT_EQ(other.lastFrame().size(), 1u);
    // `other` is destroyed at the end of this test, so the director is pointed back at the
    // fixture's renderer.
    director().setRenderer(&renderer());
}

}  // namespace
