/*
 * Puts nodes on a running scene, gives them actions, timers or updates, and steps the engine by
 * frames of 1/60 s to see what has happened by a given moment. Callbacks write into counters and
 * lists local to the test, which are read between steps. Expected values follow from the number of
 * frames run, so the first frame's sixtieth matters in several checks. The last test changes the
 * frame length to tell one frame's step from the next.
 */
#include <gtest/gtest.h>

#include "engine/core/Action.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace lark;

class ActionTest : public larktest::SceneTest {
  protected:
    // The scene holds the node as its child. A test that takes the node off the scene and still
    // uses it has to retain it first.
    Node* addNode() {
        Node* node = Node::create();
        scene()->addChild(node);
        return node;
    }
};

TEST_F(ActionTest, DelayedCallbackFiresOnceAfterItsDelay) {
    int calls = 0;
    addNode()->runAction(
        Sequence::create({DelayTime::create(0.3), CallFunc::create([&] { ++calls; })}));
    // 17 frames make about 0.283 s, just short of the delay.
    runFrames(17);
    EXPECT_EQ(calls, 0);
    runFrames(1);  // 18 frames of 1/60 s make 0.3 s
    EXPECT_EQ(calls, 1);
    runSeconds(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionTest, SequenceRunsStepsInOrderCarryingLeftoverTime) {
    std::vector<int> order;
    Node* node = addNode();
    node->runAction(
        Sequence::create({CallFunc::create([&] { order.push_back(1); }), DelayTime::create(0.5),
                          CallFunc::create([&] { order.push_back(2); }), RotateTo::create(0.5, 90),
                          CallFunc::create([&] { order.push_back(3); })}));
    // The first callback takes no time, so this frame's 1/60 s already goes into the delay.
    runFrames(1);
    EXPECT_EQ(order, (std::vector<int>{1}));
    runSeconds(0.5);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    runSeconds(0.25);  // plus the first frame's sixtieth
    // 46 frames have run, about 0.767 s. The turn began at 0.5 s, so 0.267 of its 0.5 s has
    // passed, and 90 × 0.267 / 0.5 gives 48. Dropping the leftover time when the delay ends would
    // give 45 and fail.
    EXPECT_NEAR(node->getRotation(), 48, 1);
    runSeconds(0.25);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_FLOAT_EQ(node->getRotation(), 90);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatForeverRocksBetweenTwoAngles) {
    Node* node = addNode();
    // Starts at the angle where a round ends, so the first round looks like the later ones.
    node->setRotation(-3);
    node->runAction(RepeatForever::create(
        Sequence::create({RotateTo::create(0.5, 3), RotateTo::create(0.5, -3)})));
    runSeconds(0.5);
    EXPECT_NEAR(node->getRotation(), 3, 0.01);
    runSeconds(0.5);
    EXPECT_NEAR(node->getRotation(), -3, 0.01);
    runSeconds(10.25);
    // 11.25 s in all: eleven full rounds of 1 s and half of the first turn, which is midway
    // between -3 and 3. One frame turns the node by 0.2 degrees, so the tolerance covers about two
    // frames.
    EXPECT_NEAR(node->getRotation(), 0, 0.5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, ScaleAndFadeReachTheirTargets) {
    Node* node = addNode();
    node->runAction(ScaleTo::create(0.4, 0.9f));
    Node* faded = addNode();
    faded->runAction(FadeOut::create(0.5));
    runSeconds(0.2);
    EXPECT_NEAR(node->getScaleX(), 0.95, 0.01);
    // 0.5 s in all, past the end of the scaling and right at the end of the fade. The scale must
    // rest on its target and not run on.
    runSeconds(0.3);
    EXPECT_FLOAT_EQ(node->getScaleX(), 0.9f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.9f);
    EXPECT_EQ(faded->getOpacity(), 0);
    faded->runAction(FadeIn::create(0.5));
    runSeconds(0.5);
    EXPECT_EQ(faded->getOpacity(), 255);
}

TEST_F(ActionTest, ActionsPauseOffSceneAndDropWithCleanup) {
    int calls = 0;
    Node* node = addNode();
    // Keeps the node alive while it has no parent.
    node->retain();
    node->runAction(Sequence::create({DelayTime::create(0.5), CallFunc::create([&] { ++calls; })}));
    scene()->removeChild(node, false);  // left the scene, kept its actions
    runSeconds(1);
    EXPECT_EQ(calls, 0);
    scene()->addChild(node);
    // No frame ran before the node was taken off, so the whole delay of 0.5 s is still to come.
    runSeconds(0.5);
    EXPECT_EQ(calls, 1);

    node->runAction(Sequence::create({DelayTime::create(0.5), CallFunc::create([&] { ++calls; })}));
    scene()->removeChild(node, true);  // cleanup drops them
    scene()->addChild(node);
    runSeconds(1);
    EXPECT_EQ(calls, 1);
    node->release();
}

TEST_F(ActionTest, StoppingActionsInsideACallbackIsSafe) {
    Node* node = addNode();
    int after = 0;
    // Stops the very sequence that is being advanced, which must then not go on to its second
    // callback.
    node->runAction(Sequence::create({CallFunc::create([node] { node->stopAllActions(); }),
                                      CallFunc::create([&] { ++after; })}));
    Node* other = addNode();
    // The node takes itself off the scene inside its own action, and the checks below still read
    // it.
    other->retain();
    other->runAction(Sequence::create({DelayTime::create(0.1),
                                       CallFunc::create([other] { other->removeFromParent(); }),
                                       CallFunc::create([&] { ++after; })}));
    runSeconds(0.5);
    EXPECT_EQ(after, 0);  // removal with cleanup ends the rest of the node's sequence
    EXPECT_EQ(other->getParent(), nullptr);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    other->release();
}

TEST_F(ActionTest, TimersRepeatAndStopWhenUnscheduled) {
    Node* node = addNode();
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 25.0f, "hurry");
    runSeconds(24.9);
    EXPECT_EQ(ticks, 0);
    runSeconds(0.2);
    EXPECT_EQ(ticks, 1);
    // 75.1 s in all, so ticks have come at 25, 50 and 75 s.
    runSeconds(50);
    EXPECT_EQ(ticks, 3);
    // The name given to schedule is what finds the timer again. Left running, it would tick at 100
    // s, within the next 30 s.
    node->unschedule("hurry");
    runSeconds(30);
    EXPECT_EQ(ticks, 3);
}

// Counts calls and ignores the time step, so a skipped or doubled update shows as a wrong number.
class Counter : public Node {
  public:
    int updates = 0;
    void update(float) override { ++updates; }
};

TEST_F(ActionTest, UpdateRunsEveryFrameWhileOnTheScene) {
    auto* counter = createAutoreleased<Counter>();
    scene()->addChild(counter);
    counter->scheduleUpdate();
    runFrames(5);
    EXPECT_EQ(counter->updates, 5);
    counter->unscheduleUpdate();
    runFrames(5);
    EXPECT_EQ(counter->updates, 5);
}

/// An action that never ends and records every time step it is given.
class StepRecorder : public Action {
  public:
    explicit StepRecorder(std::vector<double>& steps) : steps_(steps) {}
    double advance(double dt) override {
        steps_.push_back(dt);
        return 0;
    }
    double getDuration() const override { return -1; }

  private:
    // Refers to the caller's list, which has to outlive the action.
    std::vector<double>& steps_;
};

/// Starts an action and an every-frame timer from inside its first update.
class StartsWorkInUpdate : public Node {
  public:
    std::vector<double> actionSteps;
    std::vector<double> timerSteps;
    void update(float) override {
        // Updates come every frame. Without this check the next one would add a second recorder
        // and spoil the counts.
        if (started_)
            return;
        started_ = true;
        auto* recorder = new StepRecorder(actionSteps);
        recorder->autorelease();
        runAction(recorder);
        schedule([this](float dt) { timerSteps.push_back(dt); }, 0, "every frame");
    }

  private:
    bool started_ = false;
};

TEST_F(ActionTest, WorkStartedInAnUpdateBeginsOnTheNextFrameWithItsStep) {
    auto* node = createAutoreleased<StartsWorkInUpdate>();
    scene()->addChild(node);
    node->scheduleUpdate();
    runFrames(1);  // the update starts both; neither may advance in this frame
    EXPECT_TRUE(node->actionSteps.empty());
    EXPECT_TRUE(node->timerSteps.empty());
    // A new frame length makes the two frames distinguishable: a recorded step of 1/60 would be
    // the time of the frame in which the work was started.
    director().setAnimationInterval(1.0 / 30);
    runFrames(1);
    ASSERT_EQ(node->actionSteps.size(), 1u);
    EXPECT_NEAR(node->actionSteps[0], 1.0 / 30, 1e-9);
    ASSERT_EQ(node->timerSteps.size(), 1u);
    // The timer receives its step as a float, hence the wider tolerance than for the action.
    EXPECT_NEAR(node->timerSteps[0], 1.0 / 30, 1e-6);
}

}  // namespace
