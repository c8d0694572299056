#pragma once

/// The desktop program's event log read back from its file, as the long proofs see it.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace proofs {

/// One logged line: its frame, its type and its fields as text (strings unquoted).
struct Event {
    std::uint64_t frame = 0;
    std::string type;
    std::map<std::string, std::string> fields;
    std::string field(const std::string& key) const;
};

/// Parses one line of the log; false for a line that is not a whole JSON object (the last
/// line of a killed run may be cut).
bool parseEventLine(const std::string& line, Event& out);
/// Every whole line of a log file.
std::vector<Event> readEventFile(const std::string& path);
/// Every whole line of a log's text (a last line without its newline is left out).
std::vector<Event> parseEventText(std::string_view text);

}  // namespace proofs
