// The power-cut proof: plays the kill loop's sessions with every write and sync the game makes
// under its record journaled by a preloaded library, then rebuilds the record as a disk could
// hold it had the power failed at a random point of the journal (synced bytes kept, any
// subset of the rest in any order, last sectors torn) and checks it: it opens, passes
// integrity_check, holds every store write the game had logged by then (so every credit the
// host was told was saved), progress never lower, coins never below 0, no once-only reward
// given twice; and the game, started on it, finds nothing to move aside.
// Usage: power_cut --program P --bot BOT_SCRIPT --sessions TABLE --work DIR --preload LIB
//                  [--cuts N] [--seed S] [--cuts-per-run K] [--runs-per-record R]
//                  [--ignore-syncs 1]
//        power_cut --program P --replay FAULT_DIR   (a kept cut, rebuilt and checked again)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/proofs/Checks.h"
#include "bench/proofs/DiskModel.h"
#include "bench/proofs/Journal.h"
#include "bench/proofs/ProofRun.h"

namespace {

namespace fs = std::filesystem;
using namespace proofs;

// Used for new cuts and for replays alike. A kept cut is rebuilt from its seed, so changing this
// value can make old fault folders rebuild to a different disk.
constexpr double kTearChance = 0.3;

struct Options {
    std::string program, bot, sessions, work, preload, replay;
    int cuts = 1000;
    std::uint32_t seed = std::random_device{}();
    int cutsPerRun = 5;
    int runsPerRecord = 10;
    bool ignoreSyncs = false;
};

bool parse(int argc, char** argv, Options& o) {
    const auto given =
        readOptions(argc, argv,
                    {"--program", "--bot", "--sessions", "--work", "--preload", "--cuts", "--seed",
                     "--cuts-per-run", "--runs-per-record", "--ignore-syncs", "--replay"});
    if (!given)
        return false;
    const auto get = [&](const char* name) { return optionValue(*given, name); };
    // An absent number keeps its default, and one below 1 is raised to 1. The main loop divides by
    // runsPerRecord, so a 0 must not get through.
    const auto number = [&](const char* name, int fallback) {
        return get(name).empty() ? fallback : std::max(1, std::atoi(get(name).c_str()));
    };
    o.program = get("--program");
    o.bot = get("--bot");
    o.sessions = get("--sessions");
    o.work = get("--work");
    o.preload = get("--preload");
    o.replay = get("--replay");
    o.cuts = number("--cuts", o.cuts);
    o.cutsPerRun = number("--cuts-per-run", o.cutsPerRun);
    o.runsPerRecord = number("--runs-per-record", o.runsPerRecord);
    o.ignoreSyncs = get("--ignore-syncs") == "1";
    if (!get("--seed").empty())
        o.seed = static_cast<std::uint32_t>(std::strtoul(get("--seed").c_str(), nullptr, 10));
    // A replay takes everything but the program from the fault folder, so the other paths are not
    // asked for.
    if (!o.replay.empty())
        return !o.program.empty();
    return !o.program.empty() && !o.bot.empty() && !o.sessions.empty() && !o.work.empty() &&
           !o.preload.empty();
}

/// A local time for the run's clock: any day of 2026, so day-bound rewards come round.
std::string randomNow(std::mt19937& rng) {
    char text[32];
    // Days stop at 28 so that the date exists in every month.
    std::snprintf(text, sizeof text, "2026-%02d-%02dT%02d:%02d:00",
                  static_cast<int>(rng() % 12 + 1), static_cast<int>(rng() % 28 + 1),
                  static_cast<int>(rng() % 24), static_cast<int>(rng() % 60));
    return text;
}

/// One journaled run: the record before it, what it did to it and what it logged.
struct Recording {
    std::string session;
    FolderImage base;
    StoreState before;
    std::vector<JournalRecord> records;
    std::string events;
};

/// A power cut rebuilt: where in the journal the power failed, what the disk held and what
/// the game had reported by then.
struct Cut {
    std::size_t at = 0;  ///< records played before the power failed
    FolderImage disk;
    CutStats stats;
    std::vector<Event> reported;
};

// Plays the journal on the base image up to a random point, lets the disk model decide what
// survives, and cuts the log to match. One generator makes all the draws, so the same recording,
// seed and sync setting rebuild the same cut. That is what replay relies on.
Cut cutRecording(const Recording& r, std::uint32_t seed, bool ignoreSyncs, std::string& error) {
    std::mt19937 rng(seed);
    Cut cut;
    // Both ends are included: 0 is a failure before the first journaled call, and the full size
    // one after the last.
    cut.at = std::uniform_int_distribution<std::size_t>(0, r.records.size())(rng);
    DiskModel disk(r.base, ignoreSyncs);
    for (std::size_t i = 0; i < cut.at; ++i) {
        // A record that cannot be applied leaves `error` set, the disk empty and no events
        // reported.
        if (!disk.apply(r.records[i], error))
            return cut;
    }
    cut.disk = disk.afterPowerCut(rng, kTearChance, cut.stats);
    // The log's length is taken from the first record that was not played. With 120 records and a
    // cut at 40, records 0 to 39 are applied and record 40 says how many bytes of the log count as
    // told. A cut after the last record takes the whole log.
    const std::size_t told =
        cut.at < r.records.size() ? r.records[cut.at].eventsSize : r.events.size();
    cut.reported = parseEventText(std::string_view(r.events).substr(0, told));
    return cut;
}

/// The record on a rebuilt disk, read by a connection of the proof's own and by the game.
Findings checkCut(const Recording& r, const Cut& cut, const std::string& program,
                  const fs::path& dir) {
    const std::string own = (dir / "own").string();
    const std::string game = (dir / "game").string();
    // Each reader gets its own copy of the disk, so whatever one changes on opening the record
    // cannot hide a fault from the other.
    writeFolder(own, cut.disk);
    writeFolder(game, cut.disk);
    Findings f = checkKilledRun(r.before, cut.reported, readStore(own));
    Session start;
    start.name = "start";
    // At 60 frames a second this is 12 frames: the game opens the record and soon ends, with no
    // play that could change the result.
    start.script = "wait 0.2\n";
    const RunFiles files = prepareRun((dir / "start").string(), start);
    // Seed and clock are fixed here, so the game starts in the same way when the cut is replayed.
    const ChildEnd end =
        runChild(runCommand(program, start, files, game, 1, "2026-06-15T12:00:00"), files.errors);
    if (end.exitCode != 0) {
        f.faults.push_back("the game started on the cut record ended with " +
                           std::to_string(end.signal != 0 ? end.signal : end.exitCode));
    }
    // Any line the game logs under the "store" tag during this start counts as a fault, even if it
    // exits normally.
    for (const Event& e : readEventFile(files.events)) {
        if (e.type == "log" && e.field("tag") == "store")
            f.faults.push_back("the game on the cut record: " + e.field("text"));
    }
    // A file with ".damaged-" in its name shows that the game gave up on the record and set it
    // aside.
    for (const auto& [name, bytes] : readFolder(game)) {
        if (name.find(".damaged-") != std::string::npos)
            f.faults.push_back("the game moved the record aside: " + name);
    }
    return f;
}

/// Plays a session on the record with its calls journaled. The journal must tell the whole
/// story: played whole, it gives the folder the run left (a mapped file's bytes aside).
bool recordRun(const Options& o, const Session& s, const std::string& record, std::mt19937& rng,
               Recording& out, Findings& findings) {
    const fs::path runDir = fs::path(o.work) / "run";
    const RunFiles files = prepareRun(runDir.string(), s);
    // The order matters here. The session's values go in first, then the store is read, and the
    // folder image is taken last. Whatever these steps change on disk is then part of `base`;
    // taken earlier, the image would lack changes that the journal cannot explain.
    prepareRecord(record, s);
    out = Recording{s.name, {}, readStore(record), {}, {}};
    out.base = readFolder(record);
    const std::string journal = (runDir / "journal.bin").string();
    // Handed to this child alone: the library to preload, then the journal to write, the folder to
    // watch and the events file.
    const std::vector<std::string> environment = {
        "LD_PRELOAD=" + o.preload, "LARKSPAN_JOURNAL=" + journal, "LARKSPAN_JOURNAL_DIR=" + record,
        "LARKSPAN_JOURNAL_EVENTS=" + files.events};
    const ChildEnd end = runChild(runCommand(o.program, s, files, record, rng(), randomNow(rng)),
                                  files.errors, std::nullopt, environment);
    std::string error;
    if (!readJournal(journal, out.records, error)) {
        findings.faults.push_back("the journal: " + error);
        return false;
    }
    out.events = readText(files.events);
    // Replays the journal without a power cut. If that does not reproduce the folder, cuts made
    // from it would prove nothing about the game.
    DiskModel whole(out.base);
    for (const JournalRecord& r : out.records) {
        if (!whole.apply(r, error)) {
            findings.faults.push_back("the journal cannot be followed: " + error);
            return false;
        }
    }
    FolderImage played = whole.now();
    FolderImage left = readFolder(record);
    // A store into a shared mapping makes no write call, so the journal cannot hold those bytes.
    // For mapped files found on both sides, the run's own bytes are taken before the comparison.
    for (const std::string& name : whole.mappedFiles()) {
        if (played.contains(name) && left.contains(name))
            played[name] = left[name];
    }
    if (played != left) {
        std::string names;
        for (const auto& [name, bytes] : left) {
            // The contains test comes first, so played[name] is read just for names it has and
            // does not add an empty entry.
            if (!played.contains(name) || played[name] != bytes)
                names += " " + name;
        }
        // "(gone)" marks a file that the journal leaves in place but the run's folder no longer
        // has.
        for (const auto& [name, bytes] : played) {
            if (!left.contains(name))
                names += " " + name + " (gone)";
        }
        findings.faults.push_back("the journal misses some of what the run did to:" + names);
        return false;
    }
    // The run itself is judged last, once the journal is known to be complete. main also takes the
    // number of store events from these findings.
    findings = checkFinishedRun(out.before, readEventFile(files.events), readStore(record),
                                end.exitCode, readText(files.errors));
    return findings.faults.empty();
}

// Keeps what replay needs: the base image, the journal, the log, the seed and the sync setting.
// The rebuilt disk and the `at` line are there for a reader; replay works both out again from the
// seed.
void keepFault(const Recording& r, const Cut& cut, std::uint32_t seed, bool ignoreSyncs,
               const fs::path& journal, const fs::path& to) {
    std::error_code ec;
    fs::create_directories(to, ec);
    writeFolder((to / "base").string(), r.base);
    writeFolder((to / "disk").string(), cut.disk);
    // The next run writes its journal to the same path, so a copy is needed.
    fs::copy_file(journal, to / "journal.bin", fs::copy_options::overwrite_existing, ec);
    std::ofstream(to / "events.jsonl", std::ios::binary) << r.events;
    // replay reads this back as pairs of words, so each value must be a single word. The flag is
    // written as 1 or 0.
    std::ofstream(to / "cut.txt") << "seed " << seed << "\nignore-syncs " << ignoreSyncs
                                  << "\nsession " << r.session << "\nat " << cut.at << "\n";
}

/// A kept cut, rebuilt from its files and checked again.
int replay(const Options& o) {
    const fs::path dir = o.replay;
    std::map<std::string, std::string> cutFile;
    std::ifstream in(dir / "cut.txt");
    for (std::string key, value; in >> key >> value;)
        cutFile[key] = value;
    Recording r;
    r.session = cutFile["session"];
    r.base = readFolder((dir / "base").string());
    // The store is read from a copy, so opening it cannot alter the kept base that later replays
    // start from.
    writeFolder((dir / "replay" / "before").string(), r.base);
    r.before = readStore((dir / "replay" / "before").string());
    r.events = readText((dir / "events.jsonl").string());
    std::string error;
    if (!readJournal((dir / "journal.bin").string(), r.records, error)) {
        std::fprintf(stderr, "power_cut: %s\n", error.c_str());
        return 2;
    }
    const auto seed =
        static_cast<std::uint32_t>(std::strtoul(cutFile["seed"].c_str(), nullptr, 10));
    // The cut point and the disk are drawn again from the seed, in the same order as when the
    // fault was found.
    const Cut cut = cutRecording(r, seed, cutFile["ignore-syncs"] == "1", error);
    if (!error.empty())
        std::printf("the journal cannot be followed: %s\n", error.c_str());
    const Findings f = checkCut(r, cut, o.program, dir / "replay");
    std::printf("cut %u of %s after %zu of %zu records: %zu faults\n", seed, r.session.c_str(),
                cut.at, r.records.size(), f.faults.size());
    for (const std::string& fault : f.faults)
        std::printf("  %s\n", fault.c_str());
    // A journal that cannot be followed fails the replay even when the checks found no fault; 2
    // above stands for a journal that cannot be read.
    return f.faults.empty() && error.empty() ? 0 : 1;
}

/// What the runs of one session journaled, summed.
struct SessionFigures {
    int runs = 0;
    JournalCounts counts;
    int storeEvents = 0;
};

void printFigures(const std::map<std::string, SessionFigures>& figures) {
    for (const auto& [name, f] : figures) {
        // A double, so that the integer counts divide to fractions: 30 writes in 4 runs show as
        // 7.5. The floor of 1 avoids dividing by zero.
        const double runs = std::max(1, f.runs);
        std::printf(
            "  %-14s %3d runs; a run: %5.1f writes (%6.0f bytes), %4.1f file syncs, %3.1f folder "
            "syncs, %3.1f name changes, %4.1f store events\n",
            name.c_str(), f.runs, f.counts.writes / runs, f.counts.bytes / runs,
            f.counts.fileSyncs / runs, f.counts.folderSyncs / runs, f.counts.nameChanges / runs,
            f.storeEvents / runs);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: power_cut --program P --bot BOT_SCRIPT --sessions TABLE --work DIR "
                     "--preload LIB [--cuts N] [--seed S] [--cuts-per-run K] "
                     "[--runs-per-record R] [--ignore-syncs 1]\n"
                     "       power_cut --program P --replay FAULT_DIR\n");
        return 2;
    }
    if (!o.replay.empty())
        return replay(o);
    const auto started = std::chrono::steady_clock::now();
    // The record and journal paths given to the game are built from this one; made absolute, they
    // do not depend on its working folder.
    o.work = fs::absolute(o.work).string();
    std::printf("power cut: seed %u (repeat with --seed %u)%s\n", o.seed, o.seed,
                o.ignoreSyncs ? ", on a disk that ignores syncs" : "");
    std::vector<Session> sessions;
    if (!readProofSessions("power_cut", o.sessions, o.bot, o.work, sessions))
        return 2;
    std::string error;
    std::mt19937 rng(o.seed);
    const std::string record = (fs::path(o.work) / "record").string();
    std::map<std::string, SessionFigures> figures;
    std::map<std::string, int> faultKinds;
    int cuts = 0, runs = 0, records = 0, faults = 0, afterStoreEvents = 0, storeEventsBefore = 0,
        unlogged = 0;
    CutStats total;
    // Failed runs yield no cuts, so the number of attempts is bounded too; otherwise a game that
    // fails each time would keep the loop going for ever. With the defaults 200 good runs are
    // enough, and 4000 are allowed.
    for (int attempt = 0; cuts < o.cuts && attempt < 4 * o.cuts; ++attempt) {
        // With the default of 10, a fresh record starts before runs 1, 11, 21 and so on. In
        // between, sessions build on what earlier ones left.
        if (runs % o.runsPerRecord == 0) {
            startRecord(record);
            ++records;
        }
        ++runs;
        const Session& s = sessions[rng() % sessions.size()];
        Recording r;
        Findings run;
        if (!recordRun(o, s, record, rng, r, run)) {
            std::printf("run %d (%s):\n", runs, s.name.c_str());
            for (const std::string& fault : run.faults)
                std::printf("  %s\n", fault.c_str());
            faults += static_cast<int>(run.faults.size());
            // The record is begun anew, so a failed run's leftovers do not count against the next
            // session.
            startRecord(record);
            continue;
        }
        SessionFigures& fig = figures[s.name];
        ++fig.runs;
        const JournalCounts counts = countJournal(r.records);
        fig.counts.writes += counts.writes;
        fig.counts.bytes += counts.bytes;
        fig.counts.fileSyncs += counts.fileSyncs;
        fig.counts.folderSyncs += counts.folderSyncs;
        fig.counts.nameChanges += counts.nameChanges;
        fig.storeEvents += run.storeEvents;
        // Each cut starts again from the recording's base, so several can be taken from one run,
        // and the live record stays as the run left it for the next session. The second condition
        // stops partway through a run once enough cuts are made.
        for (int k = 0; k < o.cutsPerRun && cuts < o.cuts; ++k) {
            ++cuts;
            const std::uint32_t cutSeed = rng();
            const Cut cut = cutRecording(r, cutSeed, o.ignoreSyncs, error);
            Findings f = checkCut(r, cut, o.program, fs::path(o.work) / "cut");
            int reportedWrites = 0;
            for (const Event& e : cut.reported)
                reportedWrites += e.type == "store";
            // Counts cuts, not events: those made after the game had logged at least one store
            // write, where there was something to lose.
            afterStoreEvents += reportedWrites > 0;
            storeEventsBefore += reportedWrites;
            unlogged += f.unloggedCommits;
            total.unsyncedWrites += cut.stats.unsyncedWrites;
            total.landedWrites += cut.stats.landedWrites;
            total.tornWrites += cut.stats.tornWrites;
            total.unsyncedNameChanges += cut.stats.unsyncedNameChanges;
            total.landedNameChanges += cut.stats.landedNameChanges;
            total.garbledMaps += cut.stats.garbledMaps;
            if (f.faults.empty())
                continue;
            const fs::path kept = fs::path(o.work) / "faults" / std::to_string(cuts);
            // The journal in the run folder is still this recording's, since the next run starts
            // after this loop.
            keepFault(r, cut, cutSeed, o.ignoreSyncs, fs::path(o.work) / "run" / "journal.bin",
                      kept);
            std::printf(
                "cut %d (%s, after %zu of %zu records): kept in %s; replay with "
                "--replay %s\n",
                cuts, s.name.c_str(), cut.at, r.records.size(), kept.c_str(), kept.c_str());
            for (const std::string& fault : f.faults) {
                std::printf("  %s\n", fault.c_str());
                // The text before the first colon is the kind, so "the game moved the record
                // aside: " followed by any file name counts as one kind. A fault without a colon
                // is its own kind.
                ++faultKinds[fault.substr(0, fault.find(':'))];
            }
            faults += static_cast<int>(f.faults.size());
            std::fflush(stdout);
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("sessions journaled (%d runs on %d records):\n", runs, records);
    printFigures(figures);
    std::printf(
        "cuts: %d; %d after a logged store write; store events logged before the cuts: "
        "%d\n",
        cuts, afterStoreEvents, storeEventsBefore);
    std::printf(
        "unsynced at the cuts: %d writes, of which %d landed and %d torn; %d name changes, of "
        "which %d landed; %d shared maps filled with noise; commits newer than the log: %d\n",
        total.unsyncedWrites, total.landedWrites, total.tornWrites, total.unsyncedNameChanges,
        total.landedNameChanges, total.garbledMaps, unlogged);
    for (const auto& [kind, count] : faultKinds)
        std::printf("  %s: %d\n", kind.c_str(), count);
    std::printf("faults: %d\ntime: %.1f s\n", faults, seconds);
    // Falling short of the requested cuts also fails, so a proof whose runs kept failing cannot
    // pass for having tested too little.
    return faults == 0 && cuts >= o.cuts ? 0 : 1;
}
