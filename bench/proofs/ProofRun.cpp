/*
 * Sets up the files, the record and the command line for one headless run of the desktop program,
 * and reads options and text for the proofs. A proof first calls startRecord for a fresh record,
 * then, for each run, prepareRun and prepareRecord, and hands the paths from prepareRun to
 * runCommand. The record outlives single runs, while the run's files are replaced.
 */
#include "bench/proofs/ProofRun.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "bench/proofs/StoreFile.h"

namespace proofs {

namespace fs = std::filesystem;

RunFiles prepareRun(const std::string& workDir, const Session& session) {
    fs::create_directories(workDir);
    RunFiles files{(fs::path(workDir) / "script.txt").string(),
                   (fs::path(workDir) / "events.jsonl").string(),
                   (fs::path(workDir) / "stderr.txt").string()};
    // The temporary stream closes at the end of the statement, so the script is fully written
    // before a child is started on it.
    std::ofstream(files.script) << session.script;
    // Without this, a run that dies before logging could be judged by the events of the one
    // before.
    fs::remove(files.events);
    return files;
}

std::vector<std::string> runCommand(const std::string& program, const Session& session,
                                    const RunFiles& files, const std::string& recordDir,
                                    std::uint32_t seed, const std::string& now,
                                    const std::string& assetsDir) {
    std::vector<std::string> argv = {
        program,    "--headless",         "--script",       files.script,
        "--events", files.events,         "--data-dir",     recordDir,
        "--seed",   std::to_string(seed), "--stand-in-host"};
    // A session that sets its own clock keeps it.
    if (std::find(session.options.begin(), session.options.end(), "--now") ==
        session.options.end()) {
        argv.emplace_back("--now");
        argv.push_back(now);
    }
    if (!assetsDir.empty()) {
        argv.emplace_back("--assets");
        argv.push_back(assetsDir);
    }
    // The session's own options come last, after those that all runs share.
    argv.insert(argv.end(), session.options.begin(), session.options.end());
    return argv;
}

bool startRecord(const std::string& recordDir) {
    std::error_code ec;
    // The error code lets a folder that does not exist yet pass.
    fs::remove_all(recordDir, ec);
    // The sessions press the traditional Chinese pictures, whatever locale the proof runs in.
    return writeStore(recordDir, {{"isTrainingAlready", "1"}, {"Language", "TW"}});
}

void prepareRecord(const std::string& recordDir, const Session& session) {
    if (!session.record.empty())
        writeStore(recordDir, session.record);
    if (session.playZone == 0)
        return;
    const std::string key = "iUserStageZone" + std::to_string(session.playZone);
    // Read after the session's own values are written, so a stage set there counts.
    const StoreState state = readStore(recordDir);
    // Raises the zone's stage but does not lower it. For zone 2 and stage 5, a missing
    // iUserStageZone2 counts as 1 and becomes 5, while a stored 7 stays.
    if (std::atoi(state.value(key, "1").c_str()) < session.playStage)
        writeStore(recordDir, {{key, std::to_string(session.playStage)}});
}

std::optional<std::map<std::string, std::string>> readOptions(int argc, char** argv,
                                                              const std::set<std::string>& names) {
    std::map<std::string, std::string> given;
    for (int i = 1; i < argc; i += 2) {
        // Options come strictly in pairs: an unknown name or one without a value refuses the whole
        // line. If a name is repeated, its last value stands.
        if (!names.contains(argv[i]) || i + 1 >= argc)
            return std::nullopt;
        given[argv[i]] = argv[i + 1];
    }
    return given;
}

std::string readText(const std::string& path) {
    // A file that cannot be opened gives empty text, just like an empty one.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string optionValue(const std::map<std::string, std::string>& given, const std::string& name) {
    const auto it = given.find(name);
    // An absent option and one given as empty text look the same to the caller.
    return it == given.end() ? std::string() : it->second;
}

}  // namespace proofs
