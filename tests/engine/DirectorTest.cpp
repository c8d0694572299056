/*
 * Drives the director frame by frame and checks when requested work takes effect: scene changes,
 * actions, tasks posted from other threads, and the end of a run. A test asks for something, steps
 * the loop with runFrames or runSeconds, then looks at the running scene, the logged "scene"
 * events or counters that its callbacks raise. Scene changes are requests that a later frame
 * carries out, so the number of frames stepped between a request and its check matters. Posted
 * tasks go through the queue of mainThreadTasks(), which outlives any one director.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Action.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/services/TaskQueue.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace lark;

class DirectorTest : public larktest::EngineTest {};

// Two layer kinds with nothing of their own: the "scene" event carries the name of the layer's
// class, so the tests can tell from the log which scene was entered.
class TitleLayer : public Layer {};
class OtherLayer : public Layer {};

Scene* sceneWith(Layer* layer) {
    Scene* scene = Scene::create();
    scene->addChild(layer);
    return scene;
}

TEST_F(DirectorTest, ReplaceSceneWaitsForTheNextFrame) {
    Scene* first = sceneWith(createAutoreleased<TitleLayer>());
    director().runWithScene(first);
    // Even the first scene is a request; nothing is running until a frame has passed.
    EXPECT_EQ(director().getRunningScene(), nullptr);
    runFrames(1);
    EXPECT_EQ(director().getRunningScene(), first);

    Scene* second = sceneWith(createAutoreleased<OtherLayer>());
    Scene* seenInsideHandler = nullptr;
    // The action makes its request from inside a frame. That frame must finish with the old scene
    // still in place, because the handler belongs to a node of that scene; the frame after it
    // makes the change.
    first->runAction(CallFunc::create([&] {
        director().replaceScene(second);
        seenInsideHandler = director().getRunningScene();
    }));
    runFrames(1);
    EXPECT_EQ(seenInsideHandler, first);
    EXPECT_EQ(director().getRunningScene(), first);
    runFrames(1);
    EXPECT_EQ(director().getRunningScene(), second);

    const auto scenes = events("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0].text("name"), "TitleLayer");
    EXPECT_EQ(scenes[1].text("name"), "OtherLayer");
}

/// A layer that counts the lives of its kind.
class CountedLayer : public Layer {
  public:
    // Constructors and destructors keep this count, so zero at the end of a test means that every
    // counted layer was destroyed. It is shared by the tests of this process, and each one that
    // uses it expects to leave it at zero.
    static int alive;
    CountedLayer() { ++alive; }
    ~CountedLayer() override { --alive; }
};
int CountedLayer::alive = 0;

// Two ways out asked for in one frame (a double tap, a tap and Back): the first is taken, the
// other is dropped without a leak, and the next frame may change again.
TEST_F(DirectorTest, AtMostOneSceneChangeTakesEffectPerFrame) {
    Scene* first = sceneWith(createAutoreleased<TitleLayer>());
    director().runWithScene(first);
    runFrames(1);
    Scene* chosen = sceneWith(createAutoreleased<OtherLayer>());
    first->runAction(CallFunc::create([&] {
        director().replaceScene(chosen);
        // Second request of the same frame. Its scene holds the counted layer, so a leak of the
        // dropped scene would show as a count above zero.
        director().replaceScene(sceneWith(createAutoreleased<CountedLayer>()));
    }));
    // The first frame runs the action, the second carries out the change that was kept.
    runFrames(2);
    EXPECT_EQ(director().getRunningScene(), chosen);
    EXPECT_EQ(CountedLayer::alive, 0);
    const auto scenes = events("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[1].text("name"), "OtherLayer");

    // The limit is per frame, not per run: once the first change has happened, a new request is
    // taken again.
    Scene* later = sceneWith(createAutoreleased<TitleLayer>());
    director().replaceScene(later);
    runFrames(1);
    EXPECT_EQ(director().getRunningScene(), later);
}

// A dropped scene that had started its actions when built (a swinging picture) never ran
// them: they go with it, rather than keeping it alive for the rest of the run.
TEST_F(DirectorTest, ADroppedSceneDoesNotLiveOnThroughTheActionsItStarted) {
    director().runWithScene(sceneWith(createAutoreleased<TitleLayer>()));
    runFrames(1);
    // This request takes the one change of the coming frame, so the scene built below is the one
    // dropped.
    director().replaceScene(sceneWith(createAutoreleased<OtherLayer>()));
    auto* swinging = createAutoreleased<CountedLayer>();
    // The action starts before its layer is in any scene and would repeat without end, so it
    // cannot release the layer by finishing.
    swinging->runAction(RepeatForever::create(RotateTo::create(1, 30)));
    director().replaceScene(sceneWith(swinging));
    runFrames(3);
    EXPECT_EQ(CountedLayer::alive, 0);
}

TEST_F(DirectorTest, StoppedLoopRunsNoFramesAndKeepsTheScene) {
    Scene* scene = sceneWith(Layer::create());
    director().runWithScene(scene);
    runFrames(1);
    int calls = 0;
    scene->runAction(
        Sequence::create({DelayTime::create(0.5), CallFunc::create([&] { ++calls; })}));
    director().stopAnimation();
    // Five seconds is ten times the delay of the action, so a loop that still ran would surely
    // have made the call.
    runSeconds(5);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(director().getRunningScene(), scene);
    director().startAnimation();
    runFrames(1);  // the time spent stopped is not played back
    EXPECT_EQ(calls, 0);
    runSeconds(0.5);
    EXPECT_EQ(calls, 1);
}

TEST_F(DirectorTest, TasksPostedFromOtherThreadsRunOnTheNextFrameInOrder) {
    director().runWithScene(Scene::create());
    constexpr int kThreads = 4;
    constexpr int kTasksEach = 100;
    // Filled without a lock: the tasks are meant to run on the main thread alone, after the
    // posting threads have been joined. The thread id compared in each task checks the first half
    // of that.
    std::vector<std::pair<int, int>> seen;  // (thread, task) as run
    const auto mainThread = std::this_thread::get_id();
    bool allOnMain = true;
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kTasksEach; ++i) {
                mainThreadTasks().post([&, t, i] {
                    allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
                    seen.emplace_back(t, i);
                });
            }
        });
    }
    // Joining first means all 400 tasks are queued before the frame, so one frame must run the
    // lot.
    for (auto& thread : threads)
        thread.join();
    EXPECT_TRUE(seen.empty());
    runFrames(1);
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(kThreads * kTasksEach));
    EXPECT_TRUE(allOnMain);
    // Threads interleave, but each thread's tasks run in the order it posted them.
    std::vector<int> next(kThreads, 0);
    // next[t] is the task number expected from thread t. It is set from the number actually seen,
    // so a single gap is reported once instead of failing every later task of that thread.
    for (const auto& [t, i] : seen) {
        EXPECT_EQ(i, next[t]) << "thread " << t;
        next[t] = i + 1;
    }
}

TEST_F(DirectorTest, ALateHostCallbackNeverMakesADirector) {
    Director::destroyInstance();
    bool ran = false;
    // The join makes sure the post is complete before the queue is counted, and the count of one
    // shows that the task waited instead of creating a director to run it.
    std::thread([&] { mainThreadTasks().post([&] { ran = true; }); }).join();
    EXPECT_FALSE(Director::hasInstance());
    EXPECT_EQ(mainThreadTasks().pendingCount(), 1u);
    // The next director runs it at its first frame.
    runFrames(1);
    EXPECT_TRUE(ran);
}

TEST_F(DirectorTest, TasksOfAnEndedRunRunAtItsEndAndNeverAgain) {
    director().runWithScene(Scene::create());
    runFrames(1);
    int runs = 0;
    int followUps = 0;
    // A credit that arrived after the last frame, and the work it posts in turn.
    mainThreadTasks().post([&] {
        ++runs;
        // Posted while the queue is being run, so the closing pass must also pick up work that its
        // own tasks add.
        mainThreadTasks().post([&] { ++followUps; });
    });
    director().end();
    runFrames(1);
    Director::destroyInstance();
    // Checked only after the director is gone, so the test does not fix which of the closing steps
    // runs the tasks, just that each has run once by then.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(followUps, 1);
    EXPECT_EQ(mainThreadTasks().pendingCount(), 0u);
    // Frames stepped after the old director was destroyed must find nothing left to repeat.
    runFrames(1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(followUps, 1);
}

TEST_F(DirectorTest, PostedTasksRunInTheBackgroundWithoutDrawing) {
    Scene* scene = sceneWith(Layer::create());
    director().runWithScene(scene);
    runFrames(1);
    // The baseline for the check below that no frame is presented while the animation is stopped.
    const int presented = renderer().framesPresented();
    int calls = 0;
    scene->runAction(
        Sequence::create({DelayTime::create(0.5), CallFunc::create([&] { ++calls; })}));
    director().stopAnimation();
    int ran = 0;
    std::thread([&] { mainThreadTasks().post([&] { ++ran; }); }).join();
    runFrames(1);
    EXPECT_EQ(ran, 1);
    // Two seconds more must neither run the task a second time nor reach the action's half-second
    // delay.
    runSeconds(2);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(renderer().framesPresented(), presented);
    EXPECT_EQ(calls, 0);  // timers and actions stay stopped
}

TEST_F(DirectorTest, EndStopsFrames) {
    director().runWithScene(Scene::create());
    runFrames(2);
    director().end();
    const auto frames = director().getTotalFrames();
    runFrames(3);
    EXPECT_TRUE(director().isEnded());
    EXPECT_EQ(director().getTotalFrames(), frames);
}

TEST_F(DirectorTest, VisibleSizeIsTheDesignSize) {
    auto* view = GLView::create("My Game");
    view->setFrameSize(1080, 1920);
    // The frame and the design differ in shape: 1080/720 is 1.5, while 1920/1136 is about 1.69.
    // Exact fit scales each axis on its own, so the whole design area stays visible.
    view->setDesignResolutionSize(720, 1136, ResolutionPolicy::ExactFit);
    director().setOpenGLView(view);
    EXPECT_EQ(director().getVisibleSize(), (Size{720, 1136}));
}

}  // namespace
