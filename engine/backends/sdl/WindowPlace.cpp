/*
 * Keeps a window's place as text, one name and whole number per line, and reads it back strictly.
 * Reading gathers the lines in a map and checks names and ranges before filling the result, so a
 * bad file gives nothing rather than a partly filled place. The writer's names must match the
 * reader's key list.
 */
#include "engine/backends/sdl/WindowPlace.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace lark {

namespace {

// Smaller than this, a window is more likely a damaged file than a player's choice.
constexpr int kSmallestSide = 100;

}  // namespace

std::optional<WindowPlace> readWindowPlace(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        return std::nullopt;
    std::map<std::string, long> values;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key;
        long value = 0;
        std::string rest;
        // A blank line, a missing number or an extra word, as in "x 10 20", rejects the whole
        // file.
        if (!(fields >> key >> value) || (fields >> rest))
            return std::nullopt;
        values[key] = value;
    }
    const char* keys[] = {"x", "y", "width", "height", "fullscreen"};
    for (const char* key : keys) {
        if (!values.contains(key))
            return std::nullopt;
    }
    // Checked while still long, so that the casts to int below cannot lose anything.
    constexpr long kLimit = 1L << 20;
    for (const auto& [key, value] : values) {
        if (value < -kLimit || value > kLimit)
            return std::nullopt;
    }
    WindowPlace place;
    place.x = static_cast<int>(values["x"]);
    place.y = static_cast<int>(values["y"]);
    place.width = static_cast<int>(values["width"]);
    place.height = static_cast<int>(values["height"]);
    place.fullscreen = values["fullscreen"] != 0;
    if (place.width < kSmallestSide || place.height < kSmallestSide)
        return std::nullopt;
    return place;
}

bool writeWindowPlace(const std::string& path, const WindowPlace& place) {
    std::error_code error;
    const std::filesystem::path file(path);
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(path, std::ios::trunc);
    out << "x " << place.x << "\ny " << place.y << "\nwidth " << place.width << "\nheight "
        << place.height << "\nfullscreen " << (place.fullscreen ? 1 : 0) << "\n";
    // Closing flushes the buffer, so a failed write shows in the state returned.
    out.close();
    return static_cast<bool>(out);
}

}  // namespace lark
