// Cold start and memory of the desktop program against a bare SDL program, and of the game
// through its Java host against a bare JVM running an empty main: each iteration launches
// the program, which presents its first frame and quits, and waits for it. The time is
// launch to exit; the memory is the child's peak resident set. Closing an SDL audio device
// waits two buffer lengths for it to drain, so programs with sound are compared with the
// bare program holding an audio device too. The pairs run one after the other in one run.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "QuietChild.h"

namespace {

struct ChildRun {
    bool ok = false;
    double seconds = 0;
    double peakRssMegabytes = 0;
};

ChildRun runChild(const std::vector<std::string>& args) {
    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = spawnQuietly(args);
    if (pid == 0)
        return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakRssMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return run;
}

// A driver name SDL does not know leaves the program with no audio device.
constexpr const char* kNoAudioDevice = "none";

void measure(benchmark::State& state, const std::vector<std::string>& args,
             const char* audioDriver = "dummy") {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", audioDriver, 1);
    double peak = 0;
    for (auto _ : state) {
        const ChildRun run = runChild(args);
        if (!run.ok) {
            state.SkipWithError(("failed: " + args.front()).c_str());
            return;
        }
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakRssMegabytes);
    }
    state.counters["peak_rss_MB"] = peak;
}

// One data folder for every launch, as for a returning player.
std::string dataDir() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() /
                 ("larkspan-bench-start-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir.string();
}

std::vector<std::string> ours(const std::vector<std::string>& extra, int frames = 1) {
    std::vector<std::string> args{LARKSPAN_PROGRAM, "--data-dir", dataDir(), "--frames",
                                  std::to_string(frames)};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

void BM_ColdStart_BareSdl_Window(benchmark::State& state) {
    measure(state, {BARE_SDL_PROGRAM});
}
void BM_ColdStart_Ours_WindowNoAudioDevice(benchmark::State& state) {
    measure(state, ours({}), kNoAudioDevice);
}
void BM_ColdStart_BareSdl_WindowAndAudio(benchmark::State& state) {
    measure(state, {BARE_SDL_PROGRAM, "--audio"});
}
void BM_ColdStart_Ours_Window(benchmark::State& state) {
    measure(state, ours({}));
}
void BM_ColdStart_BareSdl_Headless(benchmark::State& state) {
    measure(state, {BARE_SDL_PROGRAM, "--headless"});
}
void BM_ColdStart_Ours_Headless(benchmark::State& state) {
    measure(state, ours({"--headless"}));
}
void BM_ColdStart_Ours_HeadlessStage(benchmark::State& state) {
    measure(state, ours({"--headless", "--stage", "1:1"}));
}

void BM_ColdStart_Ours_WindowStage(benchmark::State& state) {
    measure(state, ours({"--stage", "1:1"}), kNoAudioDevice);
}

// A minute of play on the first stage (3600 frames on the virtual clock), for the resident
// set once everything is loaded.
void BM_Memory_Ours_MinuteOnAStage(benchmark::State& state) {
    measure(state, ours({"--headless", "--stage", "1:1"}, 3600));
}

#ifdef LARKSPAN_HOST_PROGRAM
std::vector<std::string> throughHost(const std::vector<std::string>& extra, int frames = 1) {
    auto args = ours(extra, frames);
    args.front() = LARKSPAN_HOST_PROGRAM;
    return args;
}

void BM_ColdStart_BareJvm_EmptyMain(benchmark::State& state) {
    measure(state,
            {JAVA_PROGRAM, "-Xrs", "-Xss4m", "-cp", EMPTY_JAR, "org.larkspan.bench.EmptyMain"});
}
void BM_ColdStart_Host_WindowNoAudioDevice(benchmark::State& state) {
    measure(state, throughHost({}), kNoAudioDevice);
}
void BM_ColdStart_Host_WindowStageNoAudioDevice(benchmark::State& state) {
    measure(state, throughHost({"--stage", "1:1"}), kNoAudioDevice);
}
void BM_ColdStart_Host_Headless(benchmark::State& state) {
    measure(state, throughHost({"--headless"}));
}
void BM_Memory_Host_MinuteOnAStage(benchmark::State& state) {
    measure(state, throughHost({"--headless", "--stage", "1:1"}, 3600));
}
#endif

#define COLD_START(fn) BENCHMARK(fn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)
COLD_START(BM_ColdStart_BareSdl_Window);
COLD_START(BM_ColdStart_Ours_WindowNoAudioDevice);
COLD_START(BM_ColdStart_BareSdl_WindowAndAudio);
COLD_START(BM_ColdStart_Ours_Window);
COLD_START(BM_ColdStart_BareSdl_Headless);
COLD_START(BM_ColdStart_Ours_Headless);
COLD_START(BM_ColdStart_Ours_HeadlessStage);
COLD_START(BM_ColdStart_Ours_WindowStage);
BENCHMARK(BM_Memory_Ours_MinuteOnAStage)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
#ifdef LARKSPAN_HOST_PROGRAM
COLD_START(BM_ColdStart_BareJvm_EmptyMain);
COLD_START(BM_ColdStart_Host_WindowNoAudioDevice);
COLD_START(BM_ColdStart_Host_WindowStageNoAudioDevice);
COLD_START(BM_ColdStart_Host_Headless);
BENCHMARK(BM_Memory_Host_MinuteOnAStage)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
#endif

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(dataDir());
    return 0;
}
