// The title and the zone screen drawn with their swinging pictures as turned copies against
// the same frames drawn as triangles, frame by frame on a virtual clock, in windows of the
// dummy video driver smaller than, as large as and larger than the design. Prints each
// window's worst frame over the whole window, and fails when a frame differs in more than
// kMostDiffering of the window's pixels, by more than kMostMean of 255 a channel on average,
// or has more than kMostFarOff of them farther off than one pixel from the triangles' picture.
//
//   bench_turned_scenes [--frames N] [--every K]

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/sdl/SdlBackend.h"
#include "engine/core/Director.h"
#include "engine/services/Clock.h"
#include "engine/services/EventLog.h"
#include "engine/services/FileUtils.h"
#include "engine/services/KeyValueStore.h"
#include "game/flow/Navigation.h"
#include "tests/engine/sdl/PictureDifference.h"

namespace {

using namespace lark;
using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr windowPixels() {
    for (Uint32 id = 1; id < 64; ++id) {
        if (SDL_Window* window = SDL_GetWindowFromID(id)) {
            SDL_Surface* shown = SDL_GetWindowSurface(window);
            return {shown ? SDL_ConvertSurfaceFormat(shown, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr,
                    SDL_FreeSurface};
        }
    }
    return {nullptr, SDL_FreeSurface};
}

// Every `every`-th of `frames` frames of the scene, in a fresh window of this size.
std::vector<SurfacePtr> drawFrames(const std::string& scene, int width, int height,
                                   bool asTriangles, int frames, int every) {
    std::vector<SurfacePtr> shots;
    SdlBackendOptions options;
    options.windowWidth = width;
    options.windowHeight = height;
    options.silent = true;
    options.turnsAsTriangles = asTriangles;
    std::string error;
    auto backend = makeSdlBackend(options, &error);
    if (!backend) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return shots;
    }
    VirtualClock clock;
    Director* director = Director::getInstance();
    director->setRenderer(backend->renderer.get());
    director->setClock(&clock);
    director->runWithScene(scene == "title" ? createTitleScene() : createZoneScene());
    for (int i = 0; i < frames; ++i) {
        clock.advance(1.0 / 60);
        director->drawFrame();
        if (i % every == every - 1)
            shots.push_back(windowPixels());
    }
    Director::destroyInstance();
    return shots;
}

constexpr double kMostDiffering = 0.05;
constexpr double kMostMean = 1.0;
constexpr double kMostFarOff = 0.002;

struct Worst {
    double meanAbsolute = 0;
    double farOffShare = 0;
    double differingShare = 0;
};

}  // namespace

int main(int argc, char** argv) {
    int frames = 120;
    int every = 4;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--frames") {
            frames = std::atoi(argv[i + 1]);
        } else if (name == "--every") {
            every = std::max(1, std::atoi(argv[i + 1]));
        }
    }
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    const auto dataDir = std::filesystem::temp_directory_path() /
                         ("turned-scenes-" + std::to_string(static_cast<long>(SDL_GetTicks())));
    std::filesystem::create_directories(dataDir);
    EventLog::getInstance().setKeepInMemory(false);
    FileUtils::getInstance().setAssetRoot(LARKSPAN_ASSET_DIR);
    KeyValueStore::getInstance().open(dataDir.string());
    // The first title of a process opens under the logo: that one is left out.
    drawFrames("title", 450, 710, true, 1, 1);
    bool same = true;
    for (const std::string scene : {"title", "zone"}) {
        for (const auto& [w, h] :
             {std::pair{450, 710}, std::pair{720, 1136}, std::pair{1080, 1700}}) {
            const auto before = drawFrames(scene, w, h, true, frames, every);
            const auto after = drawFrames(scene, w, h, false, frames, every);
            if (before.empty() || before.size() != after.size())
                return 2;
            Worst worst;
            for (std::size_t i = 0; i < before.size(); ++i) {
                if (!before[i] || !after[i])
                    return 2;
                // The window is black before the first frame: the footprint is the whole
                // picture, every pixel either frame drew.
                const PictureDifference d = comparePictures(*before[i], *after[i], 0xFF000000u);
                worst.meanAbsolute = std::max(worst.meanAbsolute, d.meanAbsolute);
                worst.farOffShare = std::max(worst.farOffShare, d.farOffShare());
                worst.differingShare = std::max(worst.differingShare, d.differingShare());
            }
            same = same && worst.differingShare <= kMostDiffering &&
                   worst.meanAbsolute <= kMostMean && worst.farOffShare <= kMostFarOff;
            std::printf(
                "%s %dx%d, %zu frames: worst differing %.2f %%, mean difference %.3f of "
                "255, farther off than a pixel %.3f %%\n",
                scene.c_str(), w, h, before.size(), 100 * worst.differingShare, worst.meanAbsolute,
                100 * worst.farOffShare);
        }
    }
    KeyValueStore::getInstance().close();
    std::filesystem::remove_all(dataDir);
    return same ? 0 : 1;
}
