#include "game/flow/StartOptions.h"

#include <charconv>

#include "engine/services/Log.h"

std::optional<StagePick> parseStageOption(const std::string& text) {
    const auto colon = text.find(':');
    if (colon == std::string::npos)
        return std::nullopt;
    StagePick pick;
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto z = std::from_chars(begin, begin + colon, pick.zone);
    const auto s = std::from_chars(begin + colon + 1, end, pick.stage);
    const bool whole =
        z.ec == std::errc() && z.ptr == begin + colon && s.ec == std::errc() && s.ptr == end;
    if (!whole || pick.zone < 1 || pick.zone > 3 || pick.stage < 1)
        return std::nullopt;
    return pick;
}

std::optional<StagePick> readStartOptions(const std::vector<std::string>& arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--stage" && i + 1 < arguments.size()) {
            if (const auto pick = parseStageOption(arguments[i + 1]))
                return pick;
        }
        lark::log("main", "ignored option " + arguments[i] +
                              (arguments[i] == "--stage" ? " (expected --stage ZONE:STAGE)" : ""));
    }
    return std::nullopt;
}
