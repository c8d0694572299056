#pragma once

// Prints benchmark ratios from repeated, interleaved samples: each repetition of one
// benchmark is paired with the same repetition of the other, and the median of those ratios
// is printed with their range. The console shows the aggregates of the repetitions only.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace benchsdl {

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override;
    /// "ours / raw = median (min .. max, n pairs)"; nothing when either is missing.
    void printRatio(const std::string& ours, const std::string& raw) const;

  private:
    // Seconds per iteration of each repetition, by the benchmark's bare name.
    std::map<std::string, std::map<long, double>> times_;
};

/// The arguments with ten interleaved repetitions added unless repetitions were asked for.
std::vector<char*> withRepetitions(int argc, char** argv);

}  // namespace benchsdl
