/*
 * Turns events into JSON lines and hands each one to the open file, the watcher and the in-memory
 * list, in that order. EventLog::write stamps an event with the frame last given to setFrame, so
 * that call must come before the events of the frame. toJson builds a line by appending to one
 * string through appendJsonString and appendJsonScalar.
 */
#include "engine/services/EventLog.h"

#include <cinttypes>

#include "engine/services/Utf8.h"

namespace lark {

void appendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (std::size_t pos = 0; pos < text.size();) {
        // nextCodePoint moves pos past what it read, so the loop header has no step of its own.
        const char32_t c = nextCodePoint(text, pos);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
                    out += buf;
                } else {
                    appendUtf8(out, c);
                }
        }
    }
    out += '"';
}

void appendJsonScalar(std::string& out, const JsonScalar& value) {
    if (std::holds_alternative<std::nullptr_t>(value)) {
        out += "null";
    } else if (const auto* b = std::get_if<bool>(&value)) {
        out += *b ? "true" : "false";
    } else if (const auto* i = std::get_if<std::int64_t>(&value)) {
        out += std::to_string(*i);
    } else if (const auto* d = std::get_if<double>(&value)) {
        char buf[32];
        // One decimal is kept even for whole numbers, so 2.0 is written 2.0 and stays distinct
        // from the integer 2.
        std::snprintf(buf, sizeof buf, "%.1f", *d);
        out += buf;
    } else {
        appendJsonString(out, std::get<std::string>(value));
    }
}

std::string LogEvent::text(std::string_view key) const {
    for (const auto& [k, v] : fields) {
        // The first field with the key wins; a repeated key is still written twice by toJson.
        if (k != key)
            continue;
        if (const auto* s = std::get_if<std::string>(&v))
            return *s;
        std::string out;
        appendJsonScalar(out, v);
        return out;
    }
    return {};
}

bool LogEvent::has(std::string_view key) const {
    for (const auto& field : fields) {
        if (field.first == key)
            return true;
    }
    return false;
}

std::string LogEvent::toJson() const {
    std::string out = "{\"frame\":" + std::to_string(frame) + ",\"type\":";
    appendJsonString(out, type);
    for (const auto& [k, v] : fields) {
        out += ',';
        appendJsonString(out, k);
        out += ':';
        appendJsonScalar(out, v);
    }
    out += '}';
    return out;
}

EventLog& EventLog::getInstance() {
    static EventLog log;
    return log;
}

EventLog::~EventLog() {
    close();
}

bool EventLog::open(const std::string& path) {
    // An already open file is closed first, or its handle would leak.
    close();
    file_ = std::fopen(path.c_str(), "w");
    return file_ != nullptr;
}

void EventLog::close() {
    if (file_ != nullptr)
        std::fclose(file_);
    file_ = nullptr;
}

void EventLog::write(std::string type, std::vector<std::pair<std::string, JsonScalar>> fields) {
    LogEvent event{frame_, std::move(type), std::move(fields)};
    if (file_ != nullptr) {
        const std::string line = event.toJson() + "\n";
        std::fwrite(line.data(), 1, line.size(), file_);
        // Flushed line by line, so the watcher, and anyone reading after a sudden end, finds the
        // event in the file.
        std::fflush(file_);
    }
    // Runs before the event is moved into events_: the watcher gets it whole, but events() does
    // not hold it yet.
    if (watcher_)
        watcher_(event);
    if (keep_)
        events_.push_back(std::move(event));
}

std::vector<LogEvent> EventLog::eventsOfType(std::string_view type) const {
    std::vector<LogEvent> out;
    for (const auto& e : events_) {
        if (e.type == type)
            out.push_back(e);
    }
    return out;
}

}  // namespace lark
