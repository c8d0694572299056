#pragma once

/// Runs the game as a separate process, optionally killed outright after a while.

#include <optional>
#include <string>
#include <vector>

namespace proofs {

struct ChildEnd {
    bool started = false;
    /// Ended by the proof's SIGKILL (rather than exiting first).
    bool killed = false;
    /// Exit code when it exited, or the signal number when a signal ended it.
    int exitCode = -1;
    int signal = 0;
    double seconds = 0;  ///< wall time from start to end
};

/// Starts argv[0] with the arguments and its standard error sent to `stderrPath` (standard
/// output discarded); with `killAfter`, sends SIGKILL once that many seconds have passed.
/// `environment` adds NAME=VALUE entries to the child's environment.
ChildEnd runChild(const std::vector<std::string>& argv, const std::string& stderrPath,
                  std::optional<double> killAfter = std::nullopt,
                  const std::vector<std::string>& environment = {});

}  // namespace proofs
