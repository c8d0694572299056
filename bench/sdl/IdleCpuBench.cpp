// CPU use of the desktop program left still on a stage in a window, against a bare SDL loop
// that polls events at 60 frames a second and draws nothing. Each round starts both, one
// after the other, and counts the CPU time of all their threads over the same stretch once
// they are up; the ratio is the median of the rounds' ratios.
//
//   bench_sdl_idle_cpu [ROUNDS] [SECONDS]     (default 5 rounds of 10 s)
//
// The video driver is SDL_VIDEODRIVER if set, else x11 with a display, else dummy (SDL's
// software renderer); no audio device, so the frame loop is measured alone.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "QuietChild.h"

namespace {

constexpr double kWarmUpSeconds = 2;

// CPU time of every thread of a process so far, in seconds (0 once it is gone).
double cpuSeconds(pid_t pid) {
    double total = 0;
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream stat(task.path() / "schedstat");
        long long onCpuNanoseconds = 0;
        if (stat >> onCpuNanoseconds)
            total += static_cast<double>(onCpuNanoseconds) / 1e9;
    }
    return total;
}

// Starts the program, measures its CPU seconds over `seconds` after the warm-up, waits for
// it to end. Negative when it failed.
double sample(const std::vector<std::string>& args, double seconds) {
    const pid_t pid = spawnQuietly(args);
    if (pid == 0)
        return -1;
    std::this_thread::sleep_for(std::chrono::duration<double>(kWarmUpSeconds));
    const double before = cpuSeconds(pid);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double after = cpuSeconds(pid);
    int status = 0;
    waitpid(pid, &status, 0);
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && after > 0;
    return ok ? after - before : -1;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const double seconds = argc > 2 ? std::max(1.0, std::atof(argv[2])) : 10;
    if (std::getenv("SDL_VIDEODRIVER") == nullptr)
        setenv("SDL_VIDEODRIVER", std::getenv("DISPLAY") != nullptr ? "x11" : "dummy", 1);
    setenv("SDL_AUDIODRIVER", "none", 1);  // a driver SDL does not know: no audio device
    const auto dataDir = std::filesystem::temp_directory_path() /
                         ("larkspan-bench-idle-" + std::to_string(getpid()));
    std::filesystem::create_directories(dataDir);

    // Both run a second past the measured stretch, so neither is closing while measured.
    const double lifetime = kWarmUpSeconds + seconds + 1;
    const std::vector<std::string> ours = {
        LARKSPAN_PROGRAM, "--size",   "450x710",
        "--stage",        "1:1",      "--data-dir",
        dataDir.string(), "--frames", std::to_string(static_cast<int>(lifetime * 60))};
    const std::vector<std::string> bare = {BARE_SDL_PROGRAM, "--idle", std::to_string(lifetime)};

    std::printf("video driver %s, %d rounds of %.0f s, window 450x710\n",
                std::getenv("SDL_VIDEODRIVER"), rounds, seconds);
    std::vector<double> oursShare, bareShare, ratios;
    for (int round = 0; round < rounds; ++round) {
        const double a = sample(ours, seconds);
        const double b = sample(bare, seconds);
        if (a < 0 || b <= 0) {
            std::fprintf(stderr, "round %d: a program failed\n", round + 1);
            std::filesystem::remove_all(dataDir);
            return 1;
        }
        oursShare.push_back(100 * a / seconds);
        bareShare.push_back(100 * b / seconds);
        ratios.push_back(a / b);
        std::printf("round %d: ours %.2f %% of a core, bare %.2f %%, ratio %.2f\n", round + 1,
                    oursShare.back(), bareShare.back(), ratios.back());
    }
    std::printf("median: ours %.2f %%, bare %.2f %%, ratio %.2f (min %.2f, max %.2f)\n",
                median(oursShare), median(bareShare), median(ratios),
                *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
    std::filesystem::remove_all(dataDir);
    return 0;
}
