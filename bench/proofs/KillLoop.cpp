// The kill loop: plays scripted sessions on one record after another and kills the game
// outright at a random moment; after each kill it opens the record itself and checks that
// nothing the game logged as stored was lost, and that progress, coins and rewards hold.
// Usage: kill_loop --program P --bot BOT_SCRIPT --sessions TABLE --work DIR
//                  [--kills N] [--seed S] [--runs-per-record K]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/proofs/Checks.h"
#include "bench/proofs/ProofRun.h"

namespace {

namespace fs = std::filesystem;
using namespace proofs;

struct Options {
    std::string program, bot, sessions, work;
    int kills = 1000;
    // Random unless given. main prints it first, so that a run can be repeated with the same
    // choices.
    std::uint32_t seed = std::random_device{}();
    int runsPerRecord = 20;
};

// The four paths are required, and an empty value counts as missing. The numbers are optional and
// keep their defaults when not given.
bool parse(int argc, char** argv, Options& o) {
    const auto given = readOptions(
        argc, argv,
        {"--program", "--bot", "--sessions", "--work", "--kills", "--seed", "--runs-per-record"});
    if (!given)
        return false;
    const auto get = [&](const char* name) { return optionValue(*given, name); };
    o.program = get("--program");
    o.bot = get("--bot");
    o.sessions = get("--sessions");
    o.work = get("--work");
    if (!get("--kills").empty())
        o.kills = std::atoi(get("--kills").c_str());
    if (!get("--seed").empty())
        o.seed = static_cast<std::uint32_t>(std::strtoul(get("--seed").c_str(), nullptr, 10));
    if (!get("--runs-per-record").empty())
        o.runsPerRecord = std::max(1, std::atoi(get("--runs-per-record").c_str()));
    return !o.program.empty() && !o.bot.empty() && !o.sessions.empty() && !o.work.empty();
}

/// A local time for the run's clock: any day of 2026, so day-bound rewards come round.
std::string randomNow(std::mt19937& rng) {
    char text[32];
    // Days run from 1 to 28 so that the date exists in every month, February included.
    std::snprintf(text, sizeof text, "2026-%02d-%02dT%02d:%02d:00",
                  static_cast<int>(rng() % 12 + 1), static_cast<int>(rng() % 28 + 1),
                  static_cast<int>(rng() % 24), static_cast<int>(rng() % 60));
    return text;
}

void keepFault(const fs::path& from, const fs::path& to, const std::string& recordDir) {
    // The overloads that take an error code do not throw on a file system error, so a file the
    // killed game never wrote does not end the loop.
    std::error_code ec;
    fs::create_directories(to, ec);
    for (const char* name : {"script.txt", "events.jsonl", "stderr.txt"})
        fs::copy_file(from / name, to / name, fs::copy_options::overwrite_existing, ec);
    fs::copy(recordDir, to / "record", fs::copy_options::recursive, ec);
}

}  // namespace

// Returns 2 for bad arguments or unreadable sessions, 1 for faults or too few kills, and 0
// otherwise. A first pass times each session on a fresh record; the second kills sessions at
// random moments on records that live through several runs.
int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: kill_loop --program P --bot BOT_SCRIPT --sessions TABLE "
                     "--work DIR [--kills N] [--seed S] [--runs-per-record K]\n");
        return 2;
    }
    std::printf("kill loop: seed %u (repeat with --seed %u)\n", o.seed, o.seed);
    std::vector<Session> sessions;
    if (!readProofSessions("kill_loop", o.sessions, o.bot, o.work, sessions))
        return 2;
    std::mt19937 rng(o.seed);
    const std::string record = (fs::path(o.work) / "record").string();
    const fs::path runDir = fs::path(o.work) / "run";
    int faults = 0;

    // Each session once without a kill: it must run clean, and its length bounds the kills.
    std::map<std::string, double> seconds;
    for (const Session& s : sessions) {
        startRecord(record);
        const RunFiles files = prepareRun(runDir.string(), s);
        prepareRecord(record, s);
        // Read after the record is prepared and before the game starts, so that the comparison
        // covers the run alone.
        const StoreState before = readStore(record);
        const ChildEnd end =
            runChild(runCommand(o.program, s, files, record, rng(), randomNow(rng)), files.errors);
        const Findings f = checkFinishedRun(before, readEventFile(files.events), readStore(record),
                                            end.exitCode, readText(files.errors));
        seconds[s.name] = end.seconds;
        std::printf("  session %-16s %.2f s, %d store events%s\n", s.name.c_str(), end.seconds,
                    f.storeEvents, f.faults.empty() ? "" : ", FAULTS:");
        for (const std::string& fault : f.faults)
            std::printf("    %s\n", fault.c_str());
        // Faults in this pass count towards the final result as well.
        faults += static_cast<int>(f.faults.size());
        std::fflush(stdout);
    }

    int kills = 0, afterWrites = 0, finishedFirst = 0, runs = 0, storeEvents = 0, unlogged = 0,
        records = 0;
    double killedSeconds = 0;
    std::map<std::string, int> faultKinds;
    // A run that ends before its kill uses up an attempt but is not a kill. The cap, 4000 attempts
    // for 1000 kills, ends the loop even if sessions keep finishing first.
    for (int attempt = 0; kills < o.kills && attempt < 4 * o.kills; ++attempt) {
        // With 20 runs per record, runs 0, 20, 40 and so on begin a new one. The runs between
        // reuse the record, so each kill strikes one that earlier kills have already been through.
        if (runs % o.runsPerRecord == 0) {
            startRecord(record);
            ++records;
        }
        ++runs;
        const Session& s = sessions[rng() % sessions.size()];
        // The range reaches a tenth past the session's measured length, so kills can also fall at
        // its very end. A 10 s session gets a moment between 0 and 11 s.
        const double at = std::uniform_real_distribution<double>(0, 1.1 * seconds[s.name])(rng);
        const RunFiles files = prepareRun(runDir.string(), s);
        prepareRecord(record, s);
        const StoreState before = readStore(record);
        const ChildEnd end = runChild(
            runCommand(o.program, s, files, record, rng(), randomNow(rng)), files.errors, at);
        const std::vector<Event> events = readEventFile(files.events);
        const StoreState after = readStore(record);
        Findings f;
        // A killed run has no meaningful exit code, so only its events and store are checked. One
        // that finished must meet the same checks as in the first pass.
        if (end.killed) {
            ++kills;
            killedSeconds += end.seconds;
            f = checkKilledRun(before, events, after);
            // Adds one per killed run that logged at least one store event, not one per event.
            afterWrites += f.storeEvents > 0;
        } else {
            ++finishedFirst;
            f = checkFinishedRun(before, events, after, end.exitCode, readText(files.errors));
        }
        storeEvents += f.storeEvents;
        unlogged += f.unloggedCommits;
        if (!f.faults.empty()) {
            // Named by the run number, so each faulty run of this loop gets its own folder.
            const fs::path kept = fs::path(o.work) / "faults" / std::to_string(runs);
            // Must come before startRecord below, while the faulty record is still in place.
            keepFault(runDir, kept, record);
            std::printf("run %d (%s, %s at %.3f s): kept in %s\n", runs, s.name.c_str(),
                        end.killed ? "killed" : "ended", end.seconds, kept.c_str());
            for (const std::string& fault : f.faults) {
                std::printf("  %s\n", fault.c_str());
                // The kind is the text before the first colon; a fault without a colon counts
                // under its whole text.
                ++faultKinds[fault.substr(0, fault.find(':'))];
            }
            faults += static_cast<int>(f.faults.size());
            startRecord(record);  // go on from a sound record
            std::fflush(stdout);
        }
    }
    std::printf("kills: %d (%d runs on %d records, %d ended before their kill)\n", kills, runs,
                records, finishedFirst);
    std::printf(
        "kills after a logged store write: %d; store events logged before the kills: %d; "
        "commits newer than the log: %d\n",
        afterWrites, storeEvents, unlogged);
    std::printf("mean time to the kill: %.3f s\n", kills > 0 ? killedSeconds / kills : 0.0);
    for (const auto& [kind, count] : faultKinds)
        std::printf("  %s: %d\n", kind.c_str(), count);
    std::printf("faults: %d\n", faults);
    // Falling short of the wanted kills fails too, even with no fault found, because the proof
    // then covered less than was asked.
    return faults == 0 && kills >= o.kills ? 0 : 1;
}
