/*
 * Collects the time of each iteration run as the library reports it, then matches two benchmarks
 * by repetition index. printRatio reads what ReportRuns stored, so it belongs after the benchmarks
 * have run, while withRepetitions has to supply its arguments before the library parses them.
 */
#include "RatioReporter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace benchsdl {

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    std::vector<Run> shown;
    for (const Run& run : runs) {
        if (run.run_type == Run::RT_Iteration) {
            // Names carry their settings ("/min_time:1.000"); ratios use the bare name.
            const std::string name = run.benchmark_name();
            // "BM_X/min_time:0.300" is stored as "BM_X"; names that differ only after the slash
            // share an entry, where a later run overwrites the same repetition.
            times_[name.substr(0, name.find('/'))][run.repetition_index] =
                run.GetAdjustedRealTime();
        }
        // An unrepeated run has no aggregates to stand for it, so it is shown itself.
        if (run.run_type == Run::RT_Aggregate || run.repetitions <= 1)
            shown.push_back(run);
    }
    if (!shown.empty())
        ConsoleReporter::ReportRuns(shown);
}

void RatioReporter::printRatio(const std::string& ours, const std::string& raw) const {
    const auto a = times_.find(ours);
    const auto b = times_.find(raw);
    if (a == times_.end() || b == times_.end())
        return;
    std::vector<double> ratios;
    for (const auto& [repetition, time] : a->second) {
        const auto other = b->second.find(repetition);
        if (other != b->second.end() && other->second > 0)
            ratios.push_back(time / other->second);
    }
    if (ratios.empty())
        return;
    std::sort(ratios.begin(), ratios.end());
    const std::size_t n = ratios.size();
    // Ten ratios give the mean of sorted entries 4 and 5.
    const double median = n % 2 == 1 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
    std::printf("%-34s / %-34s = %.3g (%.3g .. %.3g, %zu pairs)\n", ours.c_str(), raw.c_str(),
                median, ratios.front(), ratios.back(), n);
}

std::vector<char*> withRepetitions(int argc, char** argv) {
    // Static because the returned pointers outlive this call.
    static char repetitions[] = "--benchmark_repetitions=10";
    static char interleaved[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args(argv, argv + argc);
    const bool asked = std::any_of(args.begin(), args.end(), [](const char* a) {
        return std::strncmp(a, "--benchmark_repetitions", 23) == 0;
    });
    if (!asked) {
        args.push_back(repetitions);
        args.push_back(interleaved);
    }
    args.push_back(nullptr);
    return args;
}

}  // namespace benchsdl
