// One frame of a typical board (background, 120 cells, 30 turned pieces, 10 labels) on the
// software renderer: through our Renderer, through the engine's node tree, and issued
// straight to SDL, so the cost of our layers shows as a ratio; and a frame of the node tree
// with nothing changed, which draws nothing. Ratios come from ten interleaved repetitions.

#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "BoardImages.h"
#include "RatioReporter.h"
#include "engine/backends/sdl/PngFile.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/Clock.h"
#include "engine/services/EventLog.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

namespace {

using namespace lark;

// Times one frame of a fixed 720 x 1136 board drawn four ways, plus a frame of the node tree left
// unchanged. Positions come from layout() and pictures from images(), both built once and shared,
// so the variants draw the same arrangement. Loading textures and rendering text happen ahead of
// each timed loop. Placements are in design space with y up, and the code that calls SDL directly
// flips y itself. main runs the benchmarks, prints ratios between them by name and then deletes
// the pictures.
constexpr const char* kChineseFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr int kLabelSize = 32;

// The size is the extent before turning: a 140 x 210 piece at 90 degrees covers 210 across and 140
// up.
struct Placement {
    Vec2 centre;
    Size size;
    float degrees = 0;  // clockwise
};

// Where everything sits on the board: the same for every variant.
struct Layout {
    std::vector<Placement> cells;
    std::vector<Placement> pieces;
    std::vector<Vec2> labelCentres;

    Layout() {
        for (int row = 0; row < 12; ++row) {
            for (int col = 0; col < 10; ++col) {
                cells.push_back({{90.0f + 60 * col, 250.0f + 60 * row}, {60, 60}});
            }
        }
        // Six pieces a row, each a quarter turn further than the last.
        for (int i = 0; i < 30; ++i) {
            const int row = i / 6;
            const int col = i % 6;
            // Piece 29 is row 4, col 5: centre (600, 800), turned 29 % 4 = 1 quarter, so 90
            // degrees. Of the 30 pieces 8 are unturned and 22 turned.
            pieces.push_back({{100.0f + 100 * col, 200.0f + 150 * row},
                              {140, 210},
                              90.0f * static_cast<float>(i % 4)});
        }
        // Two labels a row along the top.
        for (int i = 0; i < 10; ++i) {
            const int row = i / 2;
            const int col = i % 2;
            labelCentres.push_back({180.0f + 360 * col, 1100.0f - 40 * row});
        }
    }
};

const Layout& layout() {
    static const Layout l;
    return l;
}

// The first call writes the picture files. Each benchmark that needs them calls this in its setup,
// so the writing stays out of the timed loops.
const benchsdl::BoardImages& images() {
    static const benchsdl::BoardImages i = benchsdl::writeBoardImages();
    return i;
}

// Corners in design space, bottom-left first, turned clockwise about the centre.
std::array<Vec2, 4> corners(const Placement& p) {
    // With y up a positive angle turns anticlockwise, hence the minus. At 90 degrees c is about 0
    // and s is -1, so the bottom-left corner (-70, -105) of a 140 x 210 piece lands at (-105, 70)
    // from the centre, the top left of the turned shape.
    const float radians = -p.degrees * std::numbers::pi_v<float> / 180;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float hw = p.size.width / 2;
    const float hh = p.size.height / 2;
    const Vec2 local[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    std::array<Vec2, 4> out;
    for (int i = 0; i < 4; ++i) {
        out[i] = {p.centre.x + c * local[i].x - s * local[i].y,
                  p.centre.y + s * local[i].x + c * local[i].y};
    }
    return out;
}

// Works the corners out afresh on each call, so for cells, pieces and labels the sine and cosine
// are part of our renderer's timed frame.
TexturedQuad quadFor(const Placement& p) {
    TexturedQuad quad;
    const auto c = corners(p);
    for (int i = 0; i < 4; ++i)
        quad.corners[i] = c[i];
    return quad;
}

// Replaces whatever the environment holds. It has to run before SDL starts video or audio, which
// is when SDL picks its driver.
void setDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// The software-rendered backend every variant through our code draws with; null (and the
// benchmark skipped) when it cannot start.
std::unique_ptr<Backend> headlessBackend(benchmark::State& state) {
    setDrivers();
    SdlBackendOptions options;
    options.headless = true;
    std::string error;
    auto backend = makeSdlBackend(options, &error);
    // SkipWithError marks the run but does not leave the benchmark, so callers must still test for
    // null and return.
    if (!backend) {
        state.SkipWithError(error.c_str());
    }
    return backend;
}

void reportMemory(benchmark::State& state) {
    // Peak of the whole process so far, not of this variant alone.
    state.counters["process_peak_rss_MB"] = benchsdl::peakRssMegabytes();
}

// ---- Our Renderer --------------------------------------------------------------------

void BM_BoardFrame_OurRenderer(benchmark::State& state) {
    auto backend = headlessBackend(state);
    if (!backend) {
        return;
    }
    Renderer& r = *backend->renderer;
    const TextureId background = r.loadTexture(images().background, nullptr, nullptr);
    const TextureId cell = r.loadTexture(images().cell, nullptr, nullptr);
    const TextureId piece = r.loadTexture(images().piece, nullptr, nullptr);
    std::vector<TextureId> labels;
    std::vector<Placement> labelPlaces;
    // w and h come back from renderText and become the placement's size, so the label quads are
    // not stretched.
    for (std::size_t i = 0; i < benchsdl::boardLabelTexts().size(); ++i) {
        int w = 0;
        int h = 0;
        labels.push_back(r.renderText(benchsdl::boardLabelTexts()[i], "", kLabelSize,
                                      {255, 255, 255}, {}, &w, &h));
        labelPlaces.push_back(
            {layout().labelCentres[i], {static_cast<float>(w), static_cast<float>(h)}});
    }
    // Centred at (360, 568), this spans 0 to 720 by 0 to 1136, the whole board. The opaque mark is
    // the counterpart of RawSdl turning blending off for its background.
    TexturedQuad full = quadFor({{360, 568}, {720, 1136}});
    full.opaque = true;
    for (auto _ : state) {
        r.beginFrame();
        r.drawQuad(background, full);
        for (const Placement& p : layout().cells)
            r.drawQuad(cell, quadFor(p));
        for (const Placement& p : layout().pieces)
            r.drawQuad(piece, quadFor(p));
        for (std::size_t i = 0; i < labels.size(); ++i)
            r.drawQuad(labels[i], quadFor(labelPlaces[i]));
        r.endFrame();
    }
    reportMemory(state);
}
BENCHMARK(BM_BoardFrame_OurRenderer)->Unit(benchmark::kMicrosecond)->MinTime(0.3);

// ---- Straight SDL ----------------------------------------------------------------------

struct RawSdl {
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    TTF_Font* font = nullptr;
    SDL_Texture* background = nullptr;
    SDL_Texture* cell = nullptr;
    SDL_Texture* piece = nullptr;
    std::vector<SDL_Texture*> labels;
    std::vector<Placement> labelPlaces;

    // The order matters: TTF starts before the font is opened, and the surface exists before the
    // renderer, which exists before the textures. Without the font the labels stay empty, and the
    // benchmarks test font before drawing.
    RawSdl() {
        SDL_InitSubSystem(SDL_INIT_EVENTS);
        TTF_Init();
        target = SDL_CreateRGBSurfaceWithFormat(0, 720, 1136, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(target);
        background = load(images().background);
        // load leaves blending on, so this must follow it to override the mode.
        SDL_SetTextureBlendMode(background, SDL_BLENDMODE_NONE);
        cell = load(images().cell);
        piece = load(images().piece);
        font = TTF_OpenFont(kChineseFont, kLabelSize);
        if (!font)
            return;
        for (std::size_t i = 0; i < benchsdl::boardLabelTexts().size(); ++i) {
            SDL_Surface* s = TTF_RenderUTF8_Blended(font, benchsdl::boardLabelTexts()[i].c_str(),
                                                    {255, 255, 255, 255});
            labels.push_back(SDL_CreateTextureFromSurface(renderer, s));
            labelPlaces.push_back(
                {layout().labelCentres[i], {static_cast<float>(s->w), static_cast<float>(s->h)}});
            SDL_FreeSurface(s);
        }
    }
    // Textures go before the renderer they belong to, the renderer before the surface it draws
    // into, and the font before TTF shuts down.
    ~RawSdl() {
        for (SDL_Texture* t : labels)
            SDL_DestroyTexture(t);
        SDL_DestroyTexture(background);
        SDL_DestroyTexture(cell);
        SDL_DestroyTexture(piece);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
        TTF_CloseFont(font);
        TTF_Quit();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    SDL_Texture* load(const std::string& path) const {
        SDL_Surface* native = lark::readPng(path);
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, native);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(native);
        return t;
    }
    void begin() const {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
};

// Window rectangle (y down) of an unturned placement.
SDL_FRect windowRect(const Placement& p) {
    // SDL wants the top-left corner. The first cell, centre (90, 250) and 60 square, gives x = 60
    // and y = 1136 - 250 - 30 = 856.
    return {p.centre.x - p.size.width / 2, 1136 - p.centre.y - p.size.height / 2, p.size.width,
            p.size.height};
}

// What a hand-written SDL program does: copies, and SDL's own turned copy for turned pieces.
void BM_BoardFrame_RawSdlCopy(benchmark::State& state) {
    setDrivers();
    RawSdl sdl;
    if (!sdl.font) {
        state.SkipWithError(kChineseFont);
        return;
    }
    for (auto _ : state) {
        sdl.begin();
        SDL_RenderCopyF(sdl.renderer, sdl.background, nullptr, nullptr);
        for (const Placement& p : layout().cells) {
            const SDL_FRect rect = windowRect(p);
            SDL_RenderCopyF(sdl.renderer, sdl.cell, nullptr, &rect);
        }
        for (const Placement& p : layout().pieces) {
            const SDL_FRect rect = windowRect(p);
            // Comparing exactly works because degrees is 90 times a whole number or the default 0.
            // SDL_RenderCopyExF turns clockwise about the rectangle's centre when given none, as
            // Placement means it, so both branches can use the unturned rectangle.
            if (p.degrees == 0) {
                SDL_RenderCopyF(sdl.renderer, sdl.piece, nullptr, &rect);
            } else {
                SDL_RenderCopyExF(sdl.renderer, sdl.piece, nullptr, &rect, p.degrees, nullptr,
                                  SDL_FLIP_NONE);
            }
        }
        for (std::size_t i = 0; i < sdl.labels.size(); ++i) {
            const SDL_FRect rect = windowRect(sdl.labelPlaces[i]);
            SDL_RenderCopyF(sdl.renderer, sdl.labels[i], nullptr, &rect);
        }
        // SDL may queue draw calls until something flushes them, so the present belongs inside the
        // timed loop.
        SDL_RenderPresent(sdl.renderer);
    }
    reportMemory(state);
}
BENCHMARK(BM_BoardFrame_RawSdlCopy)->Unit(benchmark::kMicrosecond)->MinTime(0.3);

// The same board as triangles through SDL_RenderGeometry, quarter turns nudged so SDL does
// not copy them mirrored: what drawing every quad as geometry would cost.
void drawGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const Placement& p) {
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    // Texture v runs downward while the corners start at the bottom left, so corner 0 takes (0,
    // 1).
    static constexpr SDL_FPoint kUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const auto c = corners(p);
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = {{c[i].x, 1136 - c[i].y}, {255, 255, 255, 255}, kUv[i]};
    }
    // At 90 or 270 degrees corners 0 and 1 share an x up to float rounding, hence a tolerance and
    // not equality. Moving corner 3 by a hundredth of a pixel keeps the quad from being an exact
    // rectangle. At 0 or 180 degrees a piece has them 140 apart and nothing moves.
    if (std::fabs(v[1].position.x - v[0].position.x) < 1e-3f)
        v[3].position.x += 0.01f;
    SDL_RenderGeometry(renderer, texture, v, 4, kIndices, 6);
}

void BM_BoardFrame_RawSdlGeometry(benchmark::State& state) {
    setDrivers();
    RawSdl sdl;
    if (!sdl.font) {
        state.SkipWithError(kChineseFont);
        return;
    }
    const Placement full{{360, 568}, {720, 1136}};
    for (auto _ : state) {
        sdl.begin();
        drawGeometry(sdl.renderer, sdl.background, full);
        for (const Placement& p : layout().cells)
            drawGeometry(sdl.renderer, sdl.cell, p);
        for (const Placement& p : layout().pieces)
            drawGeometry(sdl.renderer, sdl.piece, p);
        for (std::size_t i = 0; i < sdl.labels.size(); ++i) {
            drawGeometry(sdl.renderer, sdl.labels[i], sdl.labelPlaces[i]);
        }
        SDL_RenderPresent(sdl.renderer);
    }
    reportMemory(state);
}
BENCHMARK(BM_BoardFrame_RawSdlGeometry)->Unit(benchmark::kMicrosecond)->MinTime(0.3);

// ---- The engine's node tree --------------------------------------------------------------

// The board as nodes of a running scene, on a virtual clock. `everyFrameChanged`: each frame
// is drawn in full as if something had moved; else nothing changes after the first.
void runEngineNodes(benchmark::State& state, bool everyFrameChanged) {
    EventLog::getInstance().setKeepInMemory(false);
    auto backend = headlessBackend(state);
    if (!backend) {
        return;
    }
    // The sprites below are created by bare file name, so the asset root must point at the
    // pictures first.
    FileUtils::getInstance().setAssetRoot(images().dir.string());
    // The benchmark library may call this function several times, for repetitions and to settle
    // the iteration count. Each call has its own backend and clock, so it needs a new director.
    Director::destroyInstance();
    VirtualClock clock;
    Director* director = Director::getInstance();
    director->setRenderer(backend->renderer.get());
    director->setClock(&clock);
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    const auto add = [&](const std::string& file, const Placement& p) {
        Sprite* sprite = Sprite::create(std::filesystem::path(file).filename().string());
        sprite->setPosition(p.centre);
        sprite->setRotation(p.degrees);
        scene->addChild(sprite);
    };
    add(images().background, {{360, 568}, {720, 1136}});
    for (const Placement& p : layout().cells)
        add(images().cell, p);
    for (const Placement& p : layout().pieces)
        add(images().piece, p);
    for (std::size_t i = 0; i < benchsdl::boardLabelTexts().size(); ++i) {
        Label* label = Label::createWithSystemFont(benchsdl::boardLabelTexts()[i], "", kLabelSize);
        label->setPosition(layout().labelCentres[i]);
        scene->addChild(label);
    }
    clock.advance(1.0 / 60);
    // Drawn outside the timing, so the idle variant starts its loop with the picture already
    // shown.
    director->drawFrame();
    for (auto _ : state) {
        if (everyFrameChanged)
            director->notePictureChanged();
        // Virtual time moves a sixtieth of a second per frame however long the frame really takes,
        // so each run sees the same time steps.
        clock.advance(1.0 / 60);
        director->drawFrame();
    }
    reportMemory(state);
    // The director was given plain pointers to backend's renderer and to clock, both local to this
    // call, so it has to go before they do.
    Director::destroyInstance();
}

void BM_BoardFrame_EngineNodes(benchmark::State& state) {
    runEngineNodes(state, true);
}
BENCHMARK(BM_BoardFrame_EngineNodes)->Unit(benchmark::kMicrosecond)->MinTime(0.3);

// Timers, actions, the main thread's queue and the pool still run; nothing is drawn.
void BM_IdleFrame_EngineNodes(benchmark::State& state) {
    runEngineNodes(state, false);
}
BENCHMARK(BM_IdleFrame_EngineNodes)->Unit(benchmark::kMicrosecond)->MinTime(0.3);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args = benchsdl::withRepetitions(argc, argv);
    // The last entry of args is left out of the count. Initialize takes the count by pointer
    // because it removes the flags it recognises.
    int count = static_cast<int>(args.size()) - 1;
    benchmark::Initialize(&count, args.data());
    benchsdl::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Ours against straight SDL; then why quads become copies; then a still frame.
    reporter.printRatio("BM_BoardFrame_OurRenderer", "BM_BoardFrame_RawSdlCopy");
    // The names must match the registered functions. Against RawSdlCopy this shows the cost of all
    // our layers, against OurRenderer that of the node tree on top.
    reporter.printRatio("BM_BoardFrame_EngineNodes", "BM_BoardFrame_RawSdlCopy");
    reporter.printRatio("BM_BoardFrame_EngineNodes", "BM_BoardFrame_OurRenderer");
    reporter.printRatio("BM_BoardFrame_RawSdlGeometry", "BM_BoardFrame_RawSdlCopy");
    reporter.printRatio("BM_IdleFrame_EngineNodes", "BM_BoardFrame_EngineNodes");
    std::filesystem::remove_all(images().dir);
    benchmark::Shutdown();
    return 0;
}
