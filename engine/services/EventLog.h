#pragma once

/// The run's event log: what a user would see or hear, one JSON object per line.
/// Tests read the same events in memory.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace lark {

/// A JSON scalar: null, bool, integer, number or string.
using JsonScalar = std::variant<std::nullptr_t, bool, std::int64_t, double, std::string>;

/// Writes a JSON string literal (with quotes), escaping as JSON requires; each byte that is
/// not valid UTF-8 becomes U+FFFD, so a line is valid JSON whatever the text.
void appendJsonString(std::string& out, std::string_view text);
/// Writes one scalar as JSON.
void appendJsonScalar(std::string& out, const JsonScalar& value);

/// One logged event: its frame, its type and its fields in order.
struct LogEvent {
    std::uint64_t frame = 0;
    std::string type;
    std::vector<std::pair<std::string, JsonScalar>> fields;

    /// The field as text (strings as they are, numbers and bools in JSON form); "" if absent.
    std::string text(std::string_view key) const;
    bool has(std::string_view key) const;
    std::string toJson() const;
};

/// Collects events; writes them to a file when one is open and keeps them for tests.
class EventLog {
  public:
    static EventLog& getInstance();

    /// Starts writing to a file (truncated). False when it cannot be opened.
    bool open(const std::string& path);
    void close();
    void setFrame(std::uint64_t frame) { frame_ = frame; }
    std::uint64_t frame() const { return frame_; }

    void write(std::string type, std::vector<std::pair<std::string, JsonScalar>> fields = {});

    /// Whether log lines are also printed on standard error; off unless asked for (the
    /// desktop program's --verbose), so a player's console stays quiet.
    void setLogLinesOnConsole(bool shown) { logLinesOnConsole_ = shown; }
    bool logLinesOnConsole() const { return logLinesOnConsole_; }
    /// Whether events are also kept in memory (tests read them; a long run should not).
    void setKeepInMemory(bool keep) { keep_ = keep; }
    /// Events kept in memory since the last clear.
    const std::vector<LogEvent>& events() const { return events_; }
    /// Events of one type.
    std::vector<LogEvent> eventsOfType(std::string_view type) const;
    void clear() { events_.clear(); }
    /// Called with each event as it is written, after it reached the file: a test can stop a
    /// run at an exact moment. An empty function removes it.
    void setWatcher(std::function<void(const LogEvent&)> watcher) { watcher_ = std::move(watcher); }

  private:
    EventLog() = default;
    ~EventLog();
    std::FILE* file_ = nullptr;
    std::uint64_t frame_ = 0;
    std::vector<LogEvent> events_;
    bool keep_ = true;
    bool logLinesOnConsole_ = false;
    std::function<void(const LogEvent&)> watcher_;
};

}  // namespace lark
