// The monkey: random touches, drags, Back, box presses, purchases, host messages and trips
// to the background over every screen and dialog, in segments of virtual time that each
// open on one of the scripted sessions, all on one record. It is meant for the sanitizer
// build of the desktop program; after each segment it checks the run's log and the record.
// Usage: monkey --program P --bot BOT_SCRIPT --sessions TABLE --assets DIR --work DIR
//               [--seconds VIRTUAL] [--segment VIRTUAL] [--seed S]

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bench/proofs/Checks.h"
#include "bench/proofs/MonkeyScript.h"
#include "bench/proofs/ProofRun.h"

namespace {

namespace fs = std::filesystem;
using namespace proofs;

// Pressing a name that matches no picture finds nothing, and the event that leaves behind carries
// the frame at which the script ran out.
constexpr const char* kEndMarker = "(the monkey's script ends here)";

struct Options {
    std::string program, bot, sessions, assets, work;
    double seconds = 3600;
    double segment = 300;
    // Drawn afresh for each start unless --seed is given; main prints it, so a random run can be
    // repeated.
    std::uint32_t seed = std::random_device{}();
};

bool parse(int argc, char** argv, Options& o) {
    const auto given = readOptions(argc, argv,
                                   {"--program", "--bot", "--sessions", "--assets", "--work",
                                    "--seconds", "--segment", "--seed"});
    if (!given)
        return false;
    const auto get = [&](const char* name) { return optionValue(*given, name); };
    o.program = get("--program");
    o.bot = get("--bot");
    o.sessions = get("--sessions");
    o.assets = get("--assets");
    o.work = get("--work");
    // An option left out or given as empty text keeps the default from Options, which is why each
    // number is tested before it is converted.
    if (!get("--seconds").empty())
        o.seconds = std::atof(get("--seconds").c_str());
    if (!get("--segment").empty())
        o.segment = std::atof(get("--segment").c_str());
    if (!get("--seed").empty())
        o.seed = static_cast<std::uint32_t>(std::strtoul(get("--seed").c_str(), nullptr, 10));
    return !o.program.empty() && !o.bot.empty() && !o.sessions.empty() && !o.assets.empty() &&
           !o.work.empty() && o.segment > 0;
}

/// Every picture a button may show: the monkey presses them wherever they appear.
std::vector<std::string> buttonPictures(const std::string& assets) {
    // A set sorts the names and drops duplicates. monkeyScript picks pictures by index, so an
    // order that followed the directory listing could make the same seed press different buttons
    // on another disk.
    std::set<std::string> found;
    std::error_code ec;
    const fs::path root = fs::path(assets) / "images";
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception. monkeyScript copes with that: a press rolled without pictures ends in its last
    // branch, a long wait.
    for (const auto& entry : fs::recursive_directory_iterator(root, ec)) {
        const std::string name = entry.path().filename().string();
        // "Btn" may stand anywhere in the file name, while rfind with position 0 tests for a
        // prefix.
        if (name.find("Btn") != std::string::npos || name.rfind("Training", 0) == 0 ||
            name.rfind("vexa", 0) == 0 || name.rfind("MsgDlg", 0) == 0 ||
            name.rfind("MoneyBG", 0) == 0)
            found.insert("images/" + fs::relative(entry.path(), root).generic_string());
    }
    return {found.begin(), found.end()};
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: monkey --program P --bot BOT_SCRIPT --sessions TABLE --assets "
                     "DIR --work DIR [--seconds S] [--segment S] [--seed S]\n");
        return 2;
    }
    std::printf("monkey: seed %u (repeat with --seed %u)\n", o.seed, o.seed);
    std::fflush(stdout);
    std::vector<Session> sessions;
    if (!readProofSessions("monkey", o.sessions, o.bot, o.work, sessions))
        return 2;
    const std::vector<std::string> pictures = buttonPictures(o.assets);
    // This generator draws just the opening session and the segment seed, in that order. The
    // script and the game run from the segment seed, so one --seed settles the whole sequence of
    // draws.
    std::mt19937 rng(o.seed);
    const std::string record = (fs::path(o.work) / "record").string();
    const fs::path runDir = fs::path(o.work) / "run";
    // Cleared once, before the loop: each segment then goes on from the record the one before it
    // left, so progress and coins build up across sessions.
    startRecord(record);

    long framesRun = 0;
    double wall = 0;
    int segments = 0, faults = 0;
    std::map<std::string, int> actions, scenes;
    int boxes = 0, storeEvents = 0, missing = 0, clears = 0;
    // At 60 frames a second the default hour is 216000 frames, or twelve segments of 18000 when
    // none ends early.
    const long totalFrames = std::lround(o.seconds * 60);
    while (framesRun < totalFrames) {
        const Session& opening = sessions[rng() % sessions.size()];
        const std::uint32_t segmentSeed = rng();
        // The last segment is cut to what remains of the total.
        const long frames = std::min(std::lround(o.segment * 60), totalFrames - framesRun);
        const MonkeyScript script = monkeyScript(segmentSeed, opening.script, frames, pictures);
        // A copy, so that the table's session keeps its own script for the next time it is drawn.
        Session run = opening;
        // The marker's "nothing shows" line tells at which frame the script ended; a Back on
        // the first screen ends the game sooner.
        run.script = script.text + "press " + kEndMarker + "\n";
        const RunFiles files = prepareRun(runDir.string(), run);
        // Must come before readStore: values the session puts into the record then belong to the
        // state before the run and are not taken for something the game did.
        prepareRecord(record, run);
        const StoreState before = readStore(record);
        // The segment seed that wrote the script also seeds the game, and the clock is fixed
        // unless the session sets its own, so a segment can be played again.
        const ChildEnd end = runChild(
            runCommand(o.program, run, files, record, segmentSeed, "2026-06-15T09:30:00", o.assets),
            files.errors);
        const std::vector<Event> events = readEventFile(files.events);
        // The record is read again after the child has ended and compared with the state before
        // and the logged events. A signal is folded into the exit code as shells do it: signal 11
        // becomes 139.
        const Findings f = checkFinishedRun(before, events, readStore(record),
                                            end.signal != 0 ? 128 + end.signal : end.exitCode,
                                            readText(files.errors));
        ++segments;
        std::uint64_t lastFrame = 0;
        for (const Event& e : events)
            lastFrame = std::max(lastFrame, e.frame);
        // Counts what was really played: a game ended by Back at frame 900 adds 900, and further
        // segments fill the rest. The floor of 60 keeps the loop moving when a run logs no events
        // at all.
        framesRun += static_cast<long>(std::max<std::uint64_t>(lastFrame, 60));
        wall += end.seconds;
        storeEvents += f.storeEvents;
        for (const auto& [kind, count] : script.actions)
            actions[kind] += count;
        for (const Event& e : events) {
            if (e.type == "scene")
                ++scenes[e.field("name")];
            boxes += e.type == "message_box";
            missing += e.type == "missing_asset";
            clears += e.type == "log" && e.field("text") == "過關囉";  // the result dialog opens
        }
        // A Back on the title ends the game before its script does.
        std::printf("segment %d (%s, seed %u): %.0f of %.0f s virtual in %.1f s%s\n", segments,
                    opening.name.c_str(), segmentSeed, static_cast<double>(lastFrame) / 60.0,
                    script.frames / 60.0, end.seconds, f.faults.empty() ? "" : ": FAULTS");
        // The run folder is reused by the next segment, so the files of a faulty one are copied
        // out now. Errors go to the error code, so a file the run did not write does not stop the
        // other copies.
        if (!f.faults.empty()) {
            const fs::path kept = fs::path(o.work) / "faults" / std::to_string(segments);
            std::error_code ec;
            fs::create_directories(kept, ec);
            for (const char* name : {"script.txt", "events.jsonl", "stderr.txt"})
                fs::copy_file(runDir / name, kept / name, fs::copy_options::overwrite_existing, ec);
            for (const std::string& fault : f.faults)
                std::printf("  %s\n", fault.c_str());
            std::printf("  kept in %s (replay: --script %s/script.txt %s)\n", kept.c_str(),
                        kept.c_str(), opening.options.empty() ? "" : opening.options[0].c_str());
            faults += static_cast<int>(f.faults.size());
        }
        std::fflush(stdout);
    }
    // 3600 is 60 frames times 60 seconds, which turns frames into minutes: 216000 frames print as
    // 60.0.
    std::printf("virtual time: %.1f min in %d segments, %.1f s of wall time\n", framesRun / 3600.0,
                segments, wall);
    std::printf("actions:");
    for (const auto& [kind, count] : actions)
        std::printf(" %s %d,", kind.c_str(), count);
    std::printf("\nscenes entered:");
    for (const auto& [name, count] : scenes)
        std::printf(" %s %d,", name.c_str(), count);
    std::printf(
        "\nstages cleared: %d; message boxes: %d; store events: %d; missing assets: %d\n"
        "faults: %d\n",
        clears, boxes, storeEvents, missing, faults);
    // 0 means no faults, 1 means faults were found; 2 is kept for bad arguments or sessions that
    // could not be read.
    return faults == 0 ? 0 : 1;
}
