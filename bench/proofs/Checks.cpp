/*
 * Compares what a run logged with the store as it stood before and after, and collects each broken
 * rule as a line of text in Findings. Both entry points first judge whether the store opens and
 * passes its integrity check, and go on to its values only if it does. The values are then
 * compared key by key, while purchase deliveries are judged from the log alone. The `finished`
 * flag carries the main difference between the two runs: after a kill, a logged key may hold a
 * newer value than its last report, after a normal end it may not.
 */
#include "bench/proofs/Checks.h"

#include <cstdlib>
#include <map>
#include <set>
#include <string_view>

namespace proofs {

namespace {

// Stands for a key the store does not hold, so that absence compares like a value: a key created
// or removed during the run differs from its earlier state.
const std::string kMissing = "(missing)";

/// The parts of a finding, joined.
std::string say(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (const std::string_view part : parts)
        out += part;
    return out;
}

// Searching backwards from position 0 can match only at the start, so this is a prefix test,
// whatever follows in the key.
bool isProgressKey(const std::string& key) {
    return key.rfind("iUserStageZone", 0) == 0;
}

/// Keys that are written once, when their reward is given.
bool isOnceOnlyReward(const std::string& key) {
    return key == "IsGetLikeCoinAlready" || key.rfind("IsDownloadProject", 0) == 0;
}

// The whole text must be a number: "12" gives 12, but "12x", an empty text and a missing key give
// the fallback, which each caller picks to suit its key.
long long number(const std::string& text, long long fallback) {
    if (text.empty() || text == kMissing)
        return fallback;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    return *end == '\0' ? value : fallback;
}

// Adds at most one fault. When the store did not open, `integrity` is printed as the reason.
void checkStore(const StoreState& state, const char* when, Findings& out) {
    if (!state.opened) {
        out.faults.push_back(say({"the store does not open ", when, ": ", state.integrity}));
    } else if (state.integrity != "ok") {
        out.faults.push_back(say({"integrity_check ", when, ": ", state.integrity}));
    }
}

void checkValues(const StoreState& before, const std::vector<Event>& events,
                 const StoreState& after, bool finished, Findings& out) {
    std::map<std::string, std::vector<std::string>> written;  // key: values in log order
    // Values a commit was started for since the key's last reported write: one may have
    // landed without its report when the run was stopped.
    std::map<std::string, std::set<std::string>> unreported;
    // A report settles all earlier starts for its key. After storing 5, store 5, storing 6, the
    // last logged value is 5 and only 6 is left as unreported.
    for (const Event& e : events) {
        if (e.type == "storing") {
            unreported[e.field("key")].insert(e.field("value"));
        } else if (e.type == "store") {
            ++out.storeEvents;
            written[e.field("key")].push_back(e.field("value"));
            unreported.erase(e.field("key"));
        }
    }
    // The union of all three sources, so that a key that vanished from the disk, or was logged but
    // never landed, is examined too.
    std::set<std::string> keys;
    for (const auto& [key, value] : before.values)
        keys.insert(key);
    for (const auto& [key, value] : after.values)
        keys.insert(key);
    for (const auto& [key, values] : written)
        keys.insert(key);
    for (const std::string& key : keys) {
        const std::string was = before.value(key, kMissing);
        const std::string now = after.value(key, kMissing);
        const auto logged = written.find(key);
        const bool landedUnreported = !finished && unreported[key].contains(now);
        // With no logged write to hold the disk to, a changed value is counted and not faulted,
        // even in a finished run.
        if (logged == written.end()) {
            if (now != was)
                ++out.unloggedCommits;
        } else if (landedUnreported && now != logged->second.back()) {
            // Tested before the lost-write case because a started value may equal an older one.
            // With 3 on disk, 5 logged and a commit of 3 started but unreported, finding 3 is a
            // late commit, not a loss of the 5.
            ++out.unloggedCommits;
        } else if (now != logged->second.back()) {
            // Everything the key held before its last logged write. If it was 3 and then logged 4
            // and 5, finding 3 or 4 means the 5 was lost; finding 9 after a kill means a newer
            // commit. An entry in `written` has at least one value, so end() - 1 is valid.
            std::set<std::string> older(logged->second.begin(), logged->second.end() - 1);
            older.insert(was);
            if (finished || older.contains(now)) {
                out.faults.push_back(say({"lost write: ", key, " logged as ", logged->second.back(),
                                          ", the disk holds ", now}));
            } else {
                ++out.unloggedCommits;
            }
        }
        // A missing progress key reads as 1, so a first write of 1 is no drop, while losing a key
        // that held 3 is.
        if (isProgressKey(key)) {
            // On disk, and in what the run logged: a lost write is reported above, not here.
            if (number(now, 1) < number(was, 1)) {
                out.faults.push_back(
                    say({"progress lowered on disk: ", key, " from ", was, " to ", now}));
            }
            long long previous = number(was, 1);
            for (const std::string& value :
                 logged == written.end() ? std::vector<std::string>{} : logged->second) {
                if (number(value, 1) < previous) {
                    out.faults.push_back(say({"progress lowered: ", key, " from ",
                                              std::to_string(previous), " to ", value}));
                }
                // Follows the log even after a drop, so each fall is reported once: 3, 2, 2 gives
                // one fault, not two.
                previous = number(value, 1);
            }
        }
        if (key == "iUserCoin") {
            std::vector<std::string> seen =
                logged == written.end() ? std::vector<std::string>{} : logged->second;
            seen.push_back(now);
            // The set removes repeats, so a negative amount that was both logged and found on disk
            // is reported once.
            for (const std::string& value : std::set<std::string>(seen.begin(), seen.end())) {
                if (number(value, 0) < 0)
                    out.faults.push_back(say({"coins below 0: ", value}));
            }
        }
        // Any logged write counts, whatever its value, once the key was nonzero before the run.
        if (isOnceOnlyReward(key) && number(was, 0) != 0 && logged != written.end())
            out.faults.push_back(say({"reward given twice: ", key, " was ", was, " already"}));
        // Only the first logged day is compared with the stored one: 12 on disk and 12 logged
        // first is a fault, 13 logged first is not.
        if (key == "ShareDay" && logged != written.end() && was != kMissing &&
            number(was, 0) != 0 && logged->second.front() == was) {
            out.faults.push_back(say({"share rewarded twice on day ", was}));
        }
    }
}

/// The host hears a purchase was delivered only once its coins are stored: a delivery with no
/// coin write logged before it would be a credit the record may not hold. (That the disk
/// holds the write is checked with every other logged write.)
void checkDeliveries(const std::vector<Event>& events, Findings& out) {
    // Stays set once true, so the first coin write covers the deliveries that follow it in the
    // log.
    bool coinsStored = false;
    for (const Event& e : events) {
        if (e.type == "store" && e.field("key") == "iUserCoin")
            coinsStored = true;
        if (e.type == "host_call" && e.field("method") == "purchaseDelivered" && !coinsStored) {
            out.faults.push_back("purchase delivered before any coins were stored, frame " +
                                 std::to_string(e.frame));
        }
    }
}

}  // namespace

Findings checkKilledRun(const StoreState& before, const std::vector<Event>& events,
                        const StoreState& after) {
    Findings out;
    checkStore(after, "after the kill", out);
    if (out.faults.empty())
        checkValues(before, events, after, false, out);
    // Needs nothing from the disk, so it runs even when the store could not be read.
    checkDeliveries(events, out);
    return out;
}

Findings checkFinishedRun(const StoreState& before, const std::vector<Event>& events,
                          const StoreState& after, int exitCode, const std::string& stderrText) {
    Findings out;
    if (exitCode != 0)
        out.faults.push_back("exit code " + std::to_string(exitCode));
    for (const char* report : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                               "runtime error:", "WARNING: ThreadSanitizer"}) {
        const auto at = stderrText.find(report);
        if (at != std::string::npos) {
            // Quotes the report's first line from the marker on. If no newline follows, the length
            // is huge and substr stops at the end of the text.
            out.faults.push_back(
                say({"sanitizer: ", stderrText.substr(at, stderrText.find('\n', at) - at)}));
        }
    }
    std::map<std::uint64_t, int> scenesPerFrame;
    for (const Event& e : events) {
        // Compares with exactly 2, so a frame with three changes is still reported once.
        if (e.type == "scene" && ++scenesPerFrame[e.frame] == 2)
            out.faults.push_back("two scene changes in frame " + std::to_string(e.frame));
    }
    checkStore(after, "after the run", out);
    // Tests the state itself, because `faults` may already hold an exit code or a sanitizer report
    // that says nothing about the store.
    if (after.opened && after.integrity == "ok")
        checkValues(before, events, after, true, out);
    checkDeliveries(events, out);
    return out;
}

}  // namespace proofs
