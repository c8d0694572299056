#pragma once

/// What the long proofs hold the game to, checked on a run's event log against the record
/// on disk before and after the run.

#include <string>
#include <vector>

#include "bench/proofs/EventFile.h"
#include "bench/proofs/StoreFile.h"

namespace proofs {

struct Findings {
    std::vector<std::string> faults;
    /// Store events the run logged.
    int storeEvents = 0;
    /// Keys whose disk value is newer than anything logged: a commit whose line the kill
    /// cut off. Allowed; counted.
    int unloggedCommits = 0;
};

/// A run killed at some moment: the store opens and is sound, every store event logged is on
/// disk (or a newer value is), progress never went down, coins never below 0, no once-only
/// reward given again, no purchase told delivered before its coins were stored.
Findings checkKilledRun(const StoreState& before, const std::vector<Event>& events,
                        const StoreState& after);

/// A run that ended by itself: exited 0 with no sanitizer report, at most one scene change a
/// frame, and the checks of a killed run with nothing left unsaved at the end.
Findings checkFinishedRun(const StoreState& before, const std::vector<Event>& events,
                          const StoreState& after, int exitCode, const std::string& stderrText);

}  // namespace proofs
