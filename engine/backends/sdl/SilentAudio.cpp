/*
 * Plays nothing and answers true when the path names a regular file.
 */
#include "engine/backends/sdl/SilentAudio.h"

#include <filesystem>
#include <system_error>

namespace lark {

namespace {

bool isReadableFile(const std::string& path) {
    std::error_code error;
    // With an error code passed in, a failed lookup gives false instead of throwing.
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

bool SilentAudio::playMusic(const std::string& path, bool) {
    return isReadableFile(path);
}

bool SilentAudio::playEffect(const std::string& path) {
    return isReadableFile(path);
}

}  // namespace lark
