/*
 * Resolves asset names to files under one root folder and reads whole files as bytes. A refused or
 * missing name becomes an empty path, which getDataFromFile turns into no value; readWholeFile
 * opens the path it is given without that check.
 */
#include "engine/services/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace lark {

namespace fs = std::filesystem;

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() : root_(".") {}

void FileUtils::setAssetRoot(std::string dir) {
    root_ = std::move(dir);
}

std::string FileUtils::fullPathForFilename(std::string_view name) const {
    if (name.empty())
        return {};
    const fs::path relative(name);
    if (relative.is_absolute())
        return {};
    // Compared part by part: "a/../b" is refused, while "a..b" is an ordinary name.
    for (const auto& part : relative) {
        if (part == "..")
            return {};
    }
    const fs::path full = fs::path(root_) / relative;
    std::error_code ec;
    if (!fs::is_regular_file(full, ec))
        return {};
    return full.string();
}

std::optional<std::string> FileUtils::getDataFromFile(std::string_view name) const {
    const std::string path = fullPathForFilename(name);
    if (path.empty())
        return std::nullopt;
    return readWholeFile(path);
}

std::optional<std::string> FileUtils::readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // An empty file is no error here: it gives an empty string, not nullopt.
    if (in.bad())
        return std::nullopt;
    return std::move(bytes).str();
}

}  // namespace lark
