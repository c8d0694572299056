// Engine costs on the null backend: a busy frame, touch dispatch and a flushed store write.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/backends/null/NullBackend.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/services/EventLog.h"
#include "engine/services/KeyValueStore.h"
#include "game/record/GameData.h"

namespace {

using namespace lark;

// A director running one scene on the null backend, with time moved by hand. The director is given
// plain pointers to the renderer and the clock, so the destructor destroys it first; the members
// go only after the destructor's body has run.
struct Engine {
    Engine() {
        EventLog::getInstance().setKeepInMemory(false);
        // Drops a director left by an earlier benchmark, so the next getInstance doesn't hand back
        // its scene and state.
        Director::destroyInstance();
        backend = makeNullBackend();
        Director::getInstance()->setRenderer(backend->renderer.get());
        Director::getInstance()->setClock(&clock);
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        // One frame is drawn here, so what a first frame costs stays out of the timed loops.
        frame();
    }
    ~Engine() { Director::destroyInstance(); }
    void frame() {
        // Each frame is a sixtieth of a second on the virtual clock, however long the real one
        // took, so the actions advance equally on any machine.
        clock.advance(1.0 / 60);
        Director::getInstance()->drawFrame();
    }
    std::unique_ptr<Backend> backend;
    VirtualClock clock;
    Scene* scene = nullptr;
};

// Times one frame in which a thousand nodes are all turning. Node 237, for example, is in column 7
// and row 23, so it sits at (490, 230).
void BM_FrameOfThousandNodesWithActions(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 1000; ++i) {
        Node* node = Node::create();
        node->setContentSize({70, 70});
        const int row = i / 10;  // ten nodes a row
        node->setPosition(static_cast<float>(i % 10) * 70, static_cast<float>(row * 10));
        // The two half-second turns make a cycle of one second, or 60 frames; repeating it forever
        // keeps every node busy however many iterations are run.
        node->runAction(RepeatForever::create(
            Sequence::create({RotateTo::create(0.5, 3), RotateTo::create(0.5, -3)})));
        engine.scene->addChild(node, i % 3);
    }
    for (auto _ : state)
        engine.frame();
}
BENCHMARK(BM_FrameOfThousandNodesWithActions)->Unit(benchmark::kMicrosecond);

// Two hundred touch listeners in rows of ten, each taking what lands on its square.
void addTwoHundredListeners(Engine& engine) {
    // Rows are 50 apart and squares 70 high, so neighbouring rows overlap by 20 and a point may
    // lie in more than one square.
    for (int i = 0; i < 200; ++i) {
        Node* node = Node::create();
        node->setContentSize({70, 70});
        const int row = i / 10;  // ten listeners a row
        node->setPosition(static_cast<float>(i % 10) * 70, static_cast<float>(row * 50));
        engine.scene->addChild(node, 2);
        auto* listener = EventListenerTouchOneByOne::create();
        // The touch is brought into the node's own space first, so the test is against a rectangle
        // at the origin whatever the node's position.
        listener->onTouchBegan = [node](Touch* touch, Event*) {
            const Vec2 p = node->convertToNodeSpace(touch->getLocation());
            return Rect{{0, 0}, node->getContentSize()}.containsPoint(p);
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, node);
    }
}

// Times a press and its release together: each iteration ends with the touch lifted, so the next
// press starts afresh.
void BM_TouchDispatchOverTwoHundredListeners(benchmark::State& state) {
    Engine engine;
    addTwoHundredListeners(engine);
    InputEvent down;
    down.kind = InputEvent::Kind::TouchDown;
    down.position = {5, 5};
    InputEvent up = down;
    up.kind = InputEvent::Kind::TouchUp;
    for (auto _ : state) {
        Director::getInstance()->handleInput(down);
        Director::getInstance()->handleInput(up);
    }
}
BENCHMARK(BM_TouchDispatchOverTwoHundredListeners)->Unit(benchmark::kMicrosecond);

// A wheel turn is asked of the same listeners as a press, and ends where it is taken.
void BM_WheelDispatchOverTwoHundredListeners(benchmark::State& state) {
    Engine engine;
    addTwoHundredListeners(engine);
    // Unlike a press, a turn is a single event with no release to follow it.
    InputEvent turn;
    turn.kind = InputEvent::Kind::Wheel;
    turn.touchId = kWheelTouchId;
    turn.button = PointerButton::Wheel;
    turn.wheelSteps = 1;
    turn.position = {5, 5};
    for (auto _ : state)
        Director::getInstance()->handleInput(turn);
}
BENCHMARK(BM_WheelDispatchOverTwoHundredListeners)->Unit(benchmark::kMicrosecond);

// Times one coin change written to a real store in the temporary folder. The change alternates
// between +1 and -1, so the coins never drift more than one from where they began.
void BM_CoinChangeWithFlush(benchmark::State& state) {
    EventLog::getInstance().setKeepInMemory(false);
    const auto dir = std::filesystem::temp_directory_path() / "larkspan-bench-store";
    // Clears what an interrupted run may have left, so the store starts empty.
    std::filesystem::remove_all(dir);
    KeyValueStore::getInstance().open(dir.string());
    int sign = 1;
    for (auto _ : state) {
        GameData::getInstance()->setUserCoinDiff(sign);
        sign = -sign;
    }
    // Closed before its folder is removed, so no open store is left on deleted files.
    KeyValueStore::getInstance().close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CoinChangeWithFlush)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
