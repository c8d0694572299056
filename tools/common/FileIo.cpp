/*
 * Moves whole files between disk and a string in binary mode, so bytes pass through unchanged.
 */
#include "tools/common/FileIo.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace lark::tools {

bool readFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::error_code ec;
    // The error code goes unread: if the folder is missing, the open fails too and the final
    // stream check returns false.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace lark::tools
