#pragma once

/// One run of the desktop program on a record folder, as the proofs start it: the session's
/// script and options, a seed, a clock, and its event log and standard error kept.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bench/proofs/Child.h"
#include "bench/proofs/Sessions.h"

namespace proofs {

struct RunFiles {
    std::string script, events, errors;
};

/// Files of one run inside `workDir` (the script written there).
RunFiles prepareRun(const std::string& workDir, const Session& session);

/// The command line of a run of the native program, its purchases and messages delivered by
/// the stand-in host.
std::vector<std::string> runCommand(const std::string& program, const Session& session,
                                    const RunFiles& files, const std::string& recordDir,
                                    std::uint32_t seed, const std::string& now,
                                    const std::string& assetsDir = "");

/// A record as the proofs start it: the training picture already offered (the bot's plays
/// assume it) and the language the tables' pictures are in, TW; nothing else.
bool startRecord(const std::string& recordDir);

/// Readies the record for a session: its "record" keys set, and the progress raised to its
/// first played stage, as a player who got there would have it, so its clears count (never
/// lowered).
void prepareRecord(const std::string& recordDir, const Session& session);

std::string readText(const std::string& path);

/// A proof's "--name value" pairs: each value by its name, or nothing for a name not in
/// `names` or a name without its value.
std::optional<std::map<std::string, std::string>> readOptions(int argc, char** argv,
                                                              const std::set<std::string>& names);
/// The value given for `name`, or "" when it was not given.
std::string optionValue(const std::map<std::string, std::string>& given, const std::string& name);

}  // namespace proofs
