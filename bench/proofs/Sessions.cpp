/*
 * Turns the lines of a session table into Session values a proof can run. readSessions cuts each
 * line into name, options and commands; some commands fill fields of the Session, and the rest
 * become script text, with bot plays expanded through a PlayWriter while the table is being read.
 * botScriptWriter makes such a writer from a child program and a folder of script files, and
 * readProofSessions joins the two. Making a writer empties its folder, so plays are shared only
 * between tables read with the same writer.
 */
#include "bench/proofs/Sessions.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "bench/proofs/Child.h"

namespace proofs {

namespace {

// '\r' is among the blanks so that a table with CRLF line ends reads the same. Once `first` is
// found the last non-blank exists too: " a b \r" has first 1 and last 3, so three characters, "a
// b", are kept.
std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// A separator at the very end adds no empty part ("a; b;" gives "a" and "b"), but two in a row do;
// readSessions drops those because they hold no words.
std::vector<std::string> split(const std::string& s, char at) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, at))
        parts.push_back(trim(part));
    return parts;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The search starts again from the front after each replacement, so `language` must not itself
// hold "{L}" or the loop would not end.
std::string withLanguage(std::string command, const std::string& language) {
    for (auto at = command.find("{L}"); at != std::string::npos; at = command.find("{L}"))
        command.replace(at, 3, language);
    return command;
}

}  // namespace

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// Sessions are appended to `out` line by line, so after a failure it still holds those of the
// lines before the bad one; go by the result, not by what `out` holds.
bool readSessions(const std::string& path, const PlayWriter& plays, std::vector<Session>& out,
                  std::string& error, const std::string& language) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank lines and remarks are skipped, so the number in an error is the
        // line's place in the table file.
        ++number;
        const std::string text = trim(line);
        if (text.empty() || text[0] == '#')
            continue;
        // The commands are the rest of the line: a message's text may hold bars of its own.
        const auto bar1 = text.find('|');
        // With no first bar, bar2 takes npos as well, so the one check below catches a line with
        // either bar absent.
        const auto bar2 = bar1 == std::string::npos ? bar1 : text.find('|', bar1 + 1);
        if (bar2 == std::string::npos) {
            error = std::to_string(number) + ": needs NAME | OPTIONS | COMMANDS";
            return false;
        }
        Session session;
        session.name = trim(text.substr(0, bar1));
        session.options = words(text.substr(bar1 + 1, bar2 - bar1 - 1));
        for (const std::string& command : split(text.substr(bar2 + 1), ';')) {
            const auto w = words(command);
            if (w.empty())
                continue;
            // assign replaces the list, so the last "expect" or "bare" of a line wins, while
            // "record" commands add up key by key.
            if (w[0] == "expect" || w[0] == "bare") {
                (w[0] == "expect" ? session.expect : session.bare).assign(w.begin() + 1, w.end());
                continue;
            }
            if (w[0] == "record") {
                for (auto it = w.begin() + 1; it != w.end(); ++it) {
                    // Only the first '=' divides the pair, so a value may hold more of them:
                    // "A=b=c" sets A to "b=c".
                    const auto eq = it->find('=');
                    if (eq == std::string::npos) {
                        error = std::to_string(number) + ": record needs KEY=VALUE";
                        return false;
                    }
                    session.record[it->substr(0, eq)] = it->substr(eq + 1);
                }
                continue;
            }
            // Any other command goes to the script as written, not rebuilt from its words, so the
            // blanks inside a message's text are kept.
            if (w[0] != "@play" && w[0] != "@clear") {
                session.script += withLanguage(command, language) + "\n";
                continue;
            }
            int zone = 0, first = 0;
            // "@play 1:3 2" gives zone 1, first 3 and count 2. The word count is tested first
            // because w[1] and w[2] exist only then.
            const bool ok = w.size() == 3 && std::sscanf(w[1].c_str(), "%d:%d", &zone, &first) == 2;
            const auto script =
                ok ? plays(zone, first, std::atoi(w[2].c_str()), w[0] == "@clear") : std::nullopt;
            // Empty for both a malformed command and a play the writer refused, so the two share
            // one error.
            if (!script) {
                error = std::to_string(number) + ": the bot cannot write '" + command + "'";
                return false;
            }
            session.script += *script;
            // Zone 0 means no play seen yet, so later plays in the line leave the first one's
            // start in place.
            if (session.playZone == 0) {
                session.playZone = zone;
                session.playStage = first;
            }
        }
        out.push_back(std::move(session));
    }
    return true;
}

PlayWriter botScriptWriter(const std::string& botScriptProgram, const std::string& cacheDir) {
    // Kept for one run only: a play written for earlier stage files would play them still.
    std::error_code ignored;
    // The error_code form does not throw if the folder cannot be removed.
    std::filesystem::remove_all(cacheDir, ignored);
    // Captures copies, since the writer outlives the strings it was made from.
    return [=](int zone, int first, int count, bool stay) -> std::optional<std::string> {
        std::filesystem::create_directories(cacheDir);
        // All four arguments are in the name, so that different plays never share a file: zone 1,
        // first 3, count 2 with stay is "1-3-2-stay.script".
        const std::string name = std::to_string(zone) + "-" + std::to_string(first) + "-" +
                                 std::to_string(count) + (stay ? "-stay" : "") + ".script";
        const std::string path = (std::filesystem::path(cacheDir) / name).string();
        if (!std::filesystem::exists(path)) {
            std::vector<std::string> argv = {botScriptProgram, std::to_string(zone),
                                             std::to_string(first), std::to_string(count), path};
            if (stay)
                argv.emplace_back("stay");
            const ChildEnd end = runChild(argv, path + ".log");
            if (end.exitCode != 0) {
                // Whatever a failed child left must go, or the next request for this play would
                // find the file and take it for a finished script.
                std::filesystem::remove(path);
                return std::nullopt;
            }
        }
        return readFile(path);
    };
}

bool readProofSessions(const std::string& proof, const std::string& table,
                       const std::string& botScriptProgram, const std::string& work,
                       std::vector<Session>& out) {
    const PlayWriter plays =
        botScriptWriter(botScriptProgram, (std::filesystem::path(work) / "plays").string());
    std::string error;
    if (readSessions(table, plays, out, error) && !out.empty())
        return true;
    std::fprintf(stderr, "%s: %s: %s\n", proof.c_str(), table.c_str(), error.c_str());
    return false;
}

}  // namespace proofs
