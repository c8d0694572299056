#include "engine/services/Log.h"

#include <cstdio>
#include <set>
#include <string>
#include <utility>

#include "engine/services/EventLog.h"
#include "engine/services/Utf8.h"

namespace lark {

void log(std::string_view tag, std::string_view text) {
    // A file name or a host's answer may be any bytes; a terminal gets them valid.
    std::string line = validUtf8(text);
    EventLog& events = EventLog::getInstance();
    if (events.logLinesOnConsole()) {
        std::fprintf(stderr, "D/%.*s: %s\n", static_cast<int>(tag.size()), tag.data(),
                     line.c_str());
    }
    events.write("log", {{"tag", std::string(tag)}, {"text", std::move(line)}});
}

void reportMissingAsset(std::string_view name) {
    static std::set<std::string, std::less<>> reported;
    if (reported.contains(name))
        return;
    reported.emplace(name);
    log("asset", "missing: " + std::string(name));
    EventLog::getInstance().write("missing_asset", {{"name", std::string(name)}});
}

}  // namespace lark
