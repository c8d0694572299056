#include "engine/services/Log.h"

#include <cstdio>
#include <set>
#include <string>

#include "engine/services/EventLog.h"

namespace lark {

void log(std::string_view tag, std::string_view text) {
    EventLog& events = EventLog::getInstance();
    if (events.logLinesOnConsole()) {
        std::fprintf(stderr, "D/%.*s: %.*s\n", static_cast<int>(tag.size()), tag.data(),
                     static_cast<int>(text.size()), text.data());
    }
    events.write("log", {{"tag", std::string(tag)}, {"text", std::string(text)}});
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
