/*
 * Copies a folder tree into a map from relative names to bytes and back, so that a state of the
 * disk can be held in memory and laid down again.
 */
#include "bench/proofs/FolderImage.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace proofs {

namespace fs = std::filesystem;

FolderImage readFolder(const std::string& path) {
    FolderImage image;
    std::error_code ec;
    if (!fs::is_directory(path, ec))
        return image;
    for (const auto& entry : fs::recursive_directory_iterator(path, ec)) {
        // Folders are skipped, so an empty one leaves no trace in the image.
        if (!entry.is_regular_file(ec))
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        image[fs::relative(entry.path(), path, ec).generic_string()] =
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return image;
}

bool writeFolder(const std::string& path, const FolderImage& image) {
    std::error_code ec;
    // Clearing first keeps files that are not in the image from surviving.
    fs::remove_all(path, ec);
    // create_directories also returns false when the folder already exists, so the error code
    // decides.
    if (!fs::create_directories(path, ec) && ec)
        return false;
    for (const auto& [name, bytes] : image) {
        const fs::path file = fs::path(path) / name;
        // Names may contain folders, which must exist before the file can be opened.
        fs::create_directories(file.parent_path(), ec);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            return false;
    }
    return true;
}

}  // namespace proofs
