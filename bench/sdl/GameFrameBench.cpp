// Frames of the real game scene on the shipped pictures, in a window of the desktop program's
// size (450 x 710, so every copy is scaled) on SDL's software renderer: a moving frame (one
// piece moved by a pixel) on a stage with a big figure (3:100) against one with a small one
// (1:2); a still frame and a frame that draws the board and the whole window afresh against
// a moving one. Ratios come from ten interleaved repetitions.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "RatioReporter.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/Clock.h"
#include "engine/services/EventLog.h"
#include "engine/services/FileUtils.h"
#include "engine/services/KeyValueStore.h"
#include "game/flow/Navigation.h"
#include "game/play/GameScene.h"

namespace {

using namespace lark;

// Times frames of the real game scene for two stages, with the enum choosing what happens before
// each frame is drawn. runStage does all the work: it opens a backend and a temporary store,
// starts the scene on a virtual clock, finds one piece and the still part of the board, then
// loops. The BM_ functions just fix its stage and kind, and main compares them by name before
// removing the store's directory.
enum class Frame { Moving, Still, BoardRedrawn };

const std::filesystem::path& dataDir() {
    // Made once per process. The process id in the name keeps two runs at the same time from
    // sharing stored values.
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() /
                 ("larkspan-bench-game-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

void runStage(benchmark::State& state, int zone, int stage, Frame kind) {
    // A video driver already set in the environment is kept, whereas the audio driver below is
    // always replaced.
    if (std::getenv("SDL_VIDEODRIVER") == nullptr)
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "none", 1);
    EventLog::getInstance().setKeepInMemory(false);
    SdlBackendOptions options;
    options.windowWidth = 450;
    options.windowHeight = 710;
    std::string error;
    auto backend = makeSdlBackend(options, &error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    FileUtils::getInstance().setAssetRoot(LARKSPAN_ASSET_DIR);
    KeyValueStore::getInstance().open(dataDir().string());
    // Stored before the scene is created, so that no how-to-play panel covers the board.
    KeyValueStore::getInstance().setIntegerForKey("isTrainingAlready", 1);
    Director::destroyInstance();
    VirtualClock clock;
    Director* director = Director::getInstance();
    director->setRenderer(backend->renderer.get());
    director->setClock(&clock);
    director->runWithScene(createGameSceneAt(zone, stage));
    // Three untimed frames let the scene draw itself before its nodes are looked up and measured.
    for (int i = 0; i < 3; ++i) {
        clock.advance(1.0 / 60);
        director->drawFrame();
    }
    GameScene* scene = GameScene::getInstance();
    Node* piece = scene != nullptr ? scene->getChildByTag(101) : nullptr;
    Node* boardPart = nullptr;
    // There is no break, so the last still child wins. Without a scene the list is empty and the
    // check below skips the benchmark.
    for (Node* child : scene != nullptr ? scene->getChildren() : std::vector<Node*>{}) {
        if (child->isStill())
            boardPart = child;
    }
    if (piece == nullptr || boardPart == nullptr) {
        state.SkipWithError("the stage has no piece or no board");
        return;
    }
    float step = 1;
    for (auto _ : state) {
        if (kind != Frame::Still) {
            piece->setPosition(piece->getPosition() + Vec2{step, 0});
            // The piece goes one unit right, then one back, so it never drifts however many
            // iterations run.
            step = -step;
        }
        // The piece has moved in this kind too, so its ratio to Moving shows what redrawing the
        // board adds.
        if (kind == Frame::BoardRedrawn)
            boardPart->markChanged();
        clock.advance(1.0 / 60);
        director->drawFrame();
    }
    // The counters are read while the scene still exists, before the director is destroyed.
    state.counters["pieces"] = static_cast<double>(scene->getPlay().pieces().size());
    state.counters["targets"] =
        static_cast<double>(board::readStage(scene->getStageTable(), stage).targets.size());
    // Has to happen before clock and backend go out of scope, as the director holds pointers to
    // them.
    Director::destroyInstance();
    KeyValueStore::getInstance().close();
}

void BM_MovingFrame_Stage1_2(benchmark::State& state) {
    runStage(state, 1, 2, Frame::Moving);
}
void BM_MovingFrame_Stage3_100(benchmark::State& state) {
    runStage(state, 3, 100, Frame::Moving);
}
void BM_BoardRedrawnFrame_Stage1_2(benchmark::State& state) {
    runStage(state, 1, 2, Frame::BoardRedrawn);
}
void BM_BoardRedrawnFrame_Stage3_100(benchmark::State& state) {
    runStage(state, 3, 100, Frame::BoardRedrawn);
}
void BM_StillFrame_Stage3_100(benchmark::State& state) {
    runStage(state, 3, 100, Frame::Still);
}

// Gives the benchmarks the same unit and minimum time, so their figures compare directly.
#define GAME_FRAME(fn) BENCHMARK(fn)->Unit(benchmark::kMicrosecond)->MinTime(0.3)
GAME_FRAME(BM_MovingFrame_Stage1_2);
GAME_FRAME(BM_MovingFrame_Stage3_100);
GAME_FRAME(BM_BoardRedrawnFrame_Stage1_2);
GAME_FRAME(BM_BoardRedrawnFrame_Stage3_100);
GAME_FRAME(BM_StillFrame_Stage3_100);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args = benchsdl::withRepetitions(argc, argv);
    int count = static_cast<int>(args.size()) - 1;
    benchmark::Initialize(&count, args.data());
    benchsdl::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_MovingFrame_Stage3_100", "BM_MovingFrame_Stage1_2");
    reporter.printRatio("BM_StillFrame_Stage3_100", "BM_MovingFrame_Stage3_100");
    reporter.printRatio("BM_StillFrame_Stage3_100", "BM_BoardRedrawnFrame_Stage3_100");
    reporter.printRatio("BM_BoardRedrawnFrame_Stage3_100", "BM_MovingFrame_Stage3_100");
    reporter.printRatio("BM_BoardRedrawnFrame_Stage3_100", "BM_BoardRedrawnFrame_Stage1_2");
    benchmark::Shutdown();
    std::filesystem::remove_all(dataDir());
    return 0;
}
