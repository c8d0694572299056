// Frame times in a real window, in the process: the title, the zone screen or a piece held
// and swung on a stage, through the engine's own frame loop at 60 frames a second, against a
// bare loop in the same program that clears and presents. Each frame's time is the frame's
// work and present (input, update, draw); the share of frames over 16.7 ms is what a player
// would see as a stutter.
//
//   bench_frames_time [--scene title|zone|drag-1:2|drag-3:100|bare] [--size WxH]
//                     [--seconds S] [--warm-up S]
//
// The video driver is SDL_VIDEODRIVER if set, else x11 with a display; no audio device.

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/backends/sdl/SdlBackend.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/EventLog.h"
#include "engine/services/FileUtils.h"
#include "engine/services/KeyValueStore.h"
#include "game/flow/Navigation.h"

namespace {

using namespace lark;
using Clock = std::chrono::steady_clock;

constexpr double kFrameSeconds = 1.0 / 60;
constexpr double kLateMs = 1000.0 / 60;

struct Options {
    std::string scene = "title";
    int width = 450;
    int height = 710;
    double seconds = 10;
    double warmUp = 3;
};

Options readOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const char* value = argv[i + 1];
        if (name == "--scene") {
            o.scene = value;
        } else if (name == "--size") {
            std::sscanf(value, "%dx%d", &o.width, &o.height);
        } else if (name == "--seconds") {
            o.seconds = std::atof(value);
        } else if (name == "--warm-up") {
            o.warmUp = std::atof(value);
        }
    }
    return o;
}

// CPU seconds of every thread of this process so far.
double processCpuSeconds() {
    double total = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream stat(task.path() / "schedstat");
        long long nanoseconds = 0;
        if (stat >> nanoseconds)
            total += static_cast<double>(nanoseconds) / 1e9;
    }
    return total;
}

// One frame of whatever is measured; true when it presented.
using FrameFn = std::function<bool(double seconds)>;

struct Figures {
    std::vector<double> frameMs;
    double cpuShare = 0;
    int presented = 0;
};

// Runs frames at 60 a second (sleeping to each boundary unless presenting waits for the
// display), measuring those after the warm-up.
Figures runFrames(const Options& o, bool paced, const FrameFn& frame) {
    Figures f;
    const auto start = Clock::now();
    auto next = start;
    const auto frameLength =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
    double cpuAtStart = -1;
    for (;;) {
        const double t = std::chrono::duration<double>(Clock::now() - start).count();
        if (t >= o.warmUp + o.seconds)
            break;
        const bool measured = t >= o.warmUp;
        if (measured && cpuAtStart < 0)
            cpuAtStart = processCpuSeconds();
        if (!paced) {
            next = std::max(next + frameLength, Clock::now());
            std::this_thread::sleep_until(next);
        }
        const auto before = Clock::now();
        const bool presented = frame(t);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - before).count();
        if (measured) {
            f.frameMs.push_back(ms);
            f.presented += presented ? 1 : 0;
        }
    }
    f.cpuShare = (processCpuSeconds() - cpuAtStart) / o.seconds;
    return f;
}

void report(const Options& o, const char* renderer, Figures f) {
    std::sort(f.frameMs.begin(), f.frameMs.end());
    const std::size_t n = f.frameMs.size();
    if (n == 0) {
        std::printf("%s: no frames\n", o.scene.c_str());
        return;
    }
    double sum = 0;
    std::size_t late = 0;
    for (const double ms : f.frameMs) {
        sum += ms;
        late += ms > kLateMs ? 1 : 0;
    }
    const auto at = [&](double q) {
        return f.frameMs[std::min(n - 1, static_cast<std::size_t>(q * n))];
    };
    std::printf(
        "%s %dx%d (%s): %zu frames, %d presented; frame mean %.3f ms, median %.3f, "
        "99th %.3f, max %.3f; over 16.7 ms: %zu (%.2f %%); process CPU %.1f %% of a core\n",
        o.scene.c_str(), o.width, o.height, renderer, n, f.presented, sum / n, at(0.5), at(0.99),
        f.frameMs.back(), late, 100.0 * late / n, 100 * f.cpuShare);
}

int runBare(const Options& o) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_Window* window = SDL_CreateWindow("Bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          o.width, o.height, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer =
        window
            ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
            : nullptr;
    if (!renderer)
        return 1;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    const bool paced =
        (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    const Figures f = runFrames(o, paced, [&](double) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        return true;
    });
    report(o, info.name, f);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

// A piece's middle and the far end of its swing, in design space, away from the board.
struct Drag {
    int zone, stage;
    Vec2 from, to;
};

Scene* sceneFor(const std::string& name, Drag* drag) {
    if (name == "title")
        return createTitleScene();
    if (name == "zone")
        return createZoneScene();
    if (name == "drag-1:2") {
        *drag = {1, 2, {45, 863}, {400, 863}};
    } else if (name == "drag-3:100") {
        *drag = {3, 100, {605, 1003}, {250, 1003}};
    } else {
        return nullptr;
    }
    return createGameSceneAt(drag->zone, drag->stage);
}

void touch(InputEvent::Kind kind, Vec2 at) {
    InputEvent event;
    event.kind = kind;
    event.touchId = 1;
    event.position = at;
    Director::getInstance()->handleInput(event);
}

int runGame(const Options& o) {
    const auto dataDir =
        std::filesystem::temp_directory_path() / ("frames-bench-time-" + std::to_string(getpid()));
    std::filesystem::create_directories(dataDir);
    EventLog::getInstance().setKeepInMemory(false);
    SdlBackendOptions options;
    options.windowWidth = o.width;
    options.windowHeight = o.height;
    options.silent = true;
    std::string error;
    auto backend = makeSdlBackend(options, &error);
    if (!backend) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(SDL_GetRenderer(SDL_GetWindowFromID(1)), &info);
    FileUtils::getInstance().setAssetRoot(LARKSPAN_ASSET_DIR);
    KeyValueStore::getInstance().open(dataDir.string());
    // No how-to-play panel over the board.
    KeyValueStore::getInstance().setIntegerForKey("isTrainingAlready", 1);
    Director* director = Director::getInstance();
    director->setRenderer(backend->renderer.get());
    Drag drag{};
    Scene* scene = sceneFor(o.scene, &drag);
    if (scene == nullptr) {
        std::fprintf(stderr, "no scene %s\n", o.scene.c_str());
        return 2;
    }
    director->runWithScene(scene);
    bool held = false;
    const Figures f = runFrames(o, backend->window->pacedByDisplay(), [&](double t) {
        std::vector<InputEvent> events;
        backend->window->pollEvents(events);
        for (const InputEvent& event : events)
            director->handleInput(event);
        if (drag.zone != 0 && t > 1) {
            // Swings to the far end and back in two seconds, one step a frame.
            const double phase = std::fmod(t - 1, 2.0);
            const float k = static_cast<float>(phase < 1 ? phase : 2 - phase);
            const Vec2 at{drag.from.x + (drag.to.x - drag.from.x) * k,
                          drag.from.y + (drag.to.y - drag.from.y) * k};
            touch(held ? InputEvent::Kind::TouchMove : InputEvent::Kind::TouchDown, at);
            held = true;
        }
        return director->drawFrame();
    });
    report(o, info.name, f);
    Director::destroyInstance();
    KeyValueStore::getInstance().close();
    std::filesystem::remove_all(dataDir);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = readOptions(argc, argv);
    if (std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("DISPLAY") != nullptr)
        setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "none", 1);
    const int code = o.scene == "bare" ? runBare(o) : runGame(o);
    if (code == 1)
        std::fprintf(stderr, "bench_frames_time: %s\n", SDL_GetError());
    return code;
}
