#pragma once

/// Tables of scripted sessions for the long proofs, one line each, so a screen that lands
/// later joins every proof with one line: NAME | OPTIONS | COMMANDS, the commands split by
/// ';'. "@play Z:S N" stands for the stage bot's play of N stages from Z:S (opened by the
/// session's options) with Next pressed after each; "@clear Z:S N" leaves the last result
/// dialog open. "expect", "bare" and "record" are read by the proofs, not run (see Session).
/// Blank lines and lines starting with '#' are skipped.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace proofs {

struct Session {
    std::string name;
    std::vector<std::string> options;
    std::string script;  ///< desktop-program script, one command a line, plays expanded
    /// What the run must show at its end ("expect A B": class names in the scene dump), and
    /// what it must still show with no pictures in the assets ("bare A").
    std::vector<std::string> expect;
    std::vector<std::string> bare;
    /// Keys set in the record before the run ("record KEY=VALUE ...").
    std::map<std::string, std::string> record;
    /// Where the session's first bot play starts (0 when it has none).
    int playZone = 0;
    int playStage = 0;
};

/// Gives the script text of a bot play: zone, first stage, count, whether the last dialog
/// stays open. Nothing when the bot cannot play it.
using PlayWriter = std::function<std::optional<std::string>(int, int, int, bool)>;

/// Reads a table; false with "LINE: reason" in `error`. "{L}" in a command (a language's
/// picture) becomes `language`.
bool readSessions(const std::string& path, const PlayWriter& plays, std::vector<Session>& out,
                  std::string& error, const std::string& language = "TW");

/// A PlayWriter that runs the bot_script program and keeps its scripts in `cacheDir` for this
/// run (the folder is emptied when the writer is made).
PlayWriter botScriptWriter(const std::string& botScriptProgram, const std::string& cacheDir);

/// The session table a proof plays, with the bot's plays kept under WORK/plays; false, with
/// the reason on stderr under the proof's name, when it cannot be read or is empty.
bool readProofSessions(const std::string& proof, const std::string& table,
                       const std::string& botScriptProgram, const std::string& work,
                       std::vector<Session>& out);

/// Splits at blanks.
std::vector<std::string> words(const std::string& text);

}  // namespace proofs
