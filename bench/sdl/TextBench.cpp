// What laying a text out costs on SDL_ttf: a message box's text rendered wrapped against the
// same text in one line (as boxes were drawn before), its measuring alone, a coin label
// shrunk to its width against one at its own size, and a box's text with colour emoji
// against the same text without. Ratios come from ten interleaved repetitions.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "engine/backends/sdl/SdlBackend.h"

namespace {

using namespace lark;

const std::string kShareText = "You have received 50 coins for share on Facebook";
const std::string kMovedText =
    "存檔已損壞，已重新開始。舊存檔移至：/home/player/.local/share/larkspan-cube/"
    "store.sqlite3.damaged-20270601-120000";
const std::string kEmojiText =
    "You have received 50 coins \U0001F389 for share on Facebook \U0001F44D\U0001F3FD";
constexpr TextLayout kBoxText{520, 0, TextAlign::Centre};

std::unique_ptr<Backend> headlessBackend(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlBackendOptions options;
    options.headless = true;
    std::string error;
    auto backend = makeSdlBackend(options, &error);
    if (!backend)
        state.SkipWithError(error.c_str());
    return backend;
}

void renderEach(benchmark::State& state, const std::string& text, float size,
                const TextLayout& layout) {
    const auto backend = headlessBackend(state);
    if (!backend)
        return;
    Renderer& renderer = *backend->renderer;
    renderer.releaseTexture(renderer.renderText(text, "", size, {40, 40, 40}, layout, nullptr,
                                                nullptr));  // fonts opened before timing
    for (auto _ : state) {
        const TextureId texture =
            renderer.renderText(text, "", size, {40, 40, 40}, layout, nullptr, nullptr);
        benchmark::DoNotOptimize(texture);
        renderer.releaseTexture(texture);
    }
}

void BM_BoxText_OneLine(benchmark::State& state) {
    renderEach(state, kShareText, 34, {});
}
BENCHMARK(BM_BoxText_OneLine)->Unit(benchmark::kMicrosecond)->MinTime(0.3);

void BM_BoxText_Wrapped(benchmark::State& state) {
    renderEach(state, kShareText, 34, kBoxText);
}
BENCHMARK(BM_BoxText_Wrapped)->Unit(benchmark::kMicrosecond)->MinTime(0.3);

void BM_BoxTextCjk_Wrapped(benchmark::State& state) {
    renderEach(state, kMovedText, 34, kBoxText);
}
BENCHMARK(BM_BoxTextCjk_Wrapped)->Unit(benchmark::kMicrosecond)->MinTime(0.3);

void BM_BoxTextCjk_MeasuredOnly(benchmark::State& state) {
    const auto backend = headlessBackend(state);
    if (!backend)
        return;
    Renderer& renderer = *backend->renderer;
    benchmark::DoNotOptimize(renderer.measureText(kMovedText, "", 34, kBoxText));
    for (auto _ : state)
        benchmark::DoNotOptimize(renderer.measureText(kMovedText, "", 34, kBoxText));
}
BENCHMARK(BM_BoxTextCjk_MeasuredOnly)->Unit(benchmark::kMicrosecond)->MinTime(0.3);

void BM_CoinLabel_AtItsSize(benchmark::State& state) {
    renderEach(state, "1234567", 40, {});
}
BENCHMARK(BM_CoinLabel_AtItsSize)->Unit(benchmark::kMicrosecond)->MinTime(0.3);

// What a label kept to its width does: measure, measure smaller, render at the size found.
void BM_CoinLabel_ShrunkToItsWidth(benchmark::State& state) {
    const auto backend = headlessBackend(state);
    if (!backend)
        return;
    Renderer& renderer = *backend->renderer;
    const std::string text = "1234567";
    for (auto _ : state) {
        float size = 40;
        while (size > 24 && renderer.measureText(text, "", size, {}).size.width > 112)
            size -= 4;
        const TextureId texture =
            renderer.renderText(text, "", size, {255, 255, 255}, {}, nullptr, nullptr);
        benchmark::DoNotOptimize(texture);
        renderer.releaseTexture(texture);
    }
}
BENCHMARK(BM_CoinLabel_ShrunkToItsWidth)->Unit(benchmark::kMicrosecond)->MinTime(0.3);

void BM_BoxTextEmoji_Wrapped(benchmark::State& state) {
    renderEach(state, kEmojiText, 34, kBoxText);
}
BENCHMARK(BM_BoxTextEmoji_Wrapped)->Unit(benchmark::kMicrosecond)->MinTime(0.3);

// The label's most characters, every one an emoji sequence, wrapped as a message box's text.
void BM_MostEmoji_Wrapped(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < 250; ++i)
        text += "\U0001F389\U0001F381\U0001F44D\U0001F3FD";
    renderEach(state, text, 34, kBoxText);
}
BENCHMARK(BM_MostEmoji_Wrapped)->Unit(benchmark::kMillisecond)->MinTime(0.3);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args = benchsdl::withRepetitions(argc, argv);
    int count = static_cast<int>(args.size()) - 1;
    benchmark::Initialize(&count, args.data());
    benchsdl::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_BoxText_Wrapped", "BM_BoxText_OneLine");
    reporter.printRatio("BM_BoxTextCjk_MeasuredOnly", "BM_BoxTextCjk_Wrapped");
    reporter.printRatio("BM_CoinLabel_ShrunkToItsWidth", "BM_CoinLabel_AtItsSize");
    reporter.printRatio("BM_BoxTextEmoji_Wrapped", "BM_BoxText_Wrapped");
    benchmark::Shutdown();
    return 0;
}
