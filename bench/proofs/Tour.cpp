// The missing-asset tour: every screen and dialog of the tour table visited in each language,
// with not one missing asset; then again on an asset folder without its pictures, where the
// game must still reach what the table says and never crash.
// Usage: tour --program P --bot BOT_SCRIPT --table TOUR --assets DIR --work DIR

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/proofs/Checks.h"
#include "bench/proofs/ProofRun.h"

namespace {

namespace fs = std::filesystem;
using namespace proofs;

// All five are required; parse refuses the command line when one is absent or empty.
struct Options {
    std::string program, bot, table, assets, work;
};

bool parse(int argc, char** argv, Options& o) {
    const auto given =
        readOptions(argc, argv, {"--program", "--bot", "--table", "--assets", "--work"});
    if (!given)
        return false;
    // An option not given reads as "", so the one test for empty strings below covers it too.
    const auto get = [&](const char* name) { return optionValue(*given, name); };
    o.program = get("--program");
    o.bot = get("--bot");
    o.table = get("--table");
    o.assets = get("--assets");
    o.work = get("--work");
    return !o.program.empty() && !o.bot.empty() && !o.table.empty() && !o.assets.empty() &&
           !o.work.empty();
}

/// The asset folder with everything but its pictures (linked, not copied).
std::string withoutPictures(const std::string& assets, const fs::path& where) {
    std::error_code ec;
    // Starts from an empty folder, so entries since gone from the assets do not linger. Removing a
    // link leaves the file it points to alone.
    fs::remove_all(where, ec);
    fs::create_directories(where);
    for (const auto& entry : fs::directory_iterator(assets)) {
        // The target is made absolute because a relative link is resolved from the folder that
        // holds the link, not from the working directory.
        if (entry.path().filename() != "images")
            fs::create_symlink(fs::absolute(entry.path()), where / entry.path().filename(), ec);
    }
    return where.string();
}

/// One visit: the faults it shows, or none.
std::vector<std::string> visit(const Options& o, const Session& table, const std::string& language,
                               const std::string& assets, const std::vector<std::string>& expect,
                               bool allowMissing) {
    // Every visit uses this same folder, so visits must run one after another.
    const fs::path dir = fs::path(o.work) / "run";
    const std::string record = (dir / "record").string();
    const std::string dump = (dir / "end.json").string();
    // A copy, because the dump command and the language belong to this visit only; main passes the
    // same stop again for the visit without pictures.
    Session s = table;
    // Added after the table's commands, so the dump shows the scene the session ends on. It has to
    // be in place before prepareRun writes the script.
    s.script += "dump " + dump + "\n";
    // Set before prepareRecord applies the session's keys, and in place of a Language the table
    // may give.
    s.record["Language"] = language;
    startRecord(record);
    prepareRecord(record, s);
    const RunFiles files = prepareRun(dir.string(), s);
    std::error_code ec;
    // A dump left by the previous visit would otherwise be searched if this run ended before
    // writing its own.
    fs::remove(dump, ec);
    // Taken after the record is prepared and before the child starts, so that checkFinishedRun
    // compares the run with its true starting point.
    const StoreState before = readStore(record);
    // The seed and the clock are the same for each visit, so visits differ only by session,
    // language and assets.
    const ChildEnd end = runChild(
        runCommand(o.program, s, files, record, 1, "2026-06-15T09:30:00", assets), files.errors);
    const std::vector<Event> events = readEventFile(files.events);
    std::vector<std::string> faults =
        checkFinishedRun(before, events, readStore(record), end.exitCode, readText(files.errors))
            .faults;
    for (const Event& e : events) {
        if (e.type == "missing_asset" && !allowMissing)
            faults.push_back("missing asset " + e.field("name"));
    }
    const std::string tree = readText(dump);
    for (const std::string& name : expect) {
        // The closing quote is part of the search, so "Shop" is not found in "ShopDialog".
        if (tree.find("\"class\":\"" + name + "\"") == std::string::npos)
            faults.push_back("does not reach " + name);
    }
    return faults;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: tour --program P --bot BOT_SCRIPT --table TOUR --assets DIR "
                     "--work DIR\n");
        return 2;
    }
    // One writer serves all three languages: its file names hold no language, so a play is written
    // on the first pass and read back on the others.
    const PlayWriter plays = botScriptWriter(o.bot, (fs::path(o.work) / "plays").string());
    const std::string bare = withoutPictures(o.assets, fs::path(o.work) / "no-pictures");
    int faults = 0, visits = 0;
    std::size_t stops = 0;
    const auto report = [&](const std::string& what, const std::vector<std::string>& found) {
        ++visits;
        for (const std::string& fault : found)
            std::printf("%s: %s\n", what.c_str(), fault.c_str());
        faults += static_cast<int>(found.size());
    };
    for (const char* language : {"TW", "CN", "EN"}) {
        // Read anew for each language because readSessions puts the language into the commands as
        // it reads them.
        std::vector<Session> table;
        std::string error;
        if (!readSessions(o.table, plays, table, error, language) || table.empty()) {
            std::fprintf(stderr, "tour: %s: %s\n", o.table.c_str(), error.c_str());
            return 2;
        }
        // Set, not summed, as each language reads the same table. Ten stops make 40 visits: 30
        // over the three languages and 10 without pictures.
        stops = table.size();
        for (const Session& stop : table) {
            report(stop.name + " in " + language,
                   visit(o, stop, language, o.assets, stop.expect, false));
            // Without pictures, in one language: what is reached does not depend on it.
            if (std::string(language) == "EN") {
                report(stop.name + " without pictures",
                       visit(o, stop, language, bare, stop.bare, true));
            }
        }
    }
    std::printf("tour: %zu stops, %d visits (three languages, and without pictures); faults: %d\n",
                stops, visits, faults);
    // 1 means faults were found; 2, returned above, means a bad command line or a table that could
    // not be used.
    return faults == 0 ? 0 : 1;
}
