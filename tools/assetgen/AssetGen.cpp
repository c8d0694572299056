#include "tools/assetgen/AssetGen.h"

#include <filesystem>
#include <fstream>

#include "game/AssetList.h"
#include "tools/assetgen/Pictures.h"
#include "tools/assetgen/PngWriter.h"

namespace lark::art {

std::string renderPicture(const std::string& name) {
    const auto& book = pictureBook();
    const auto it = book.find(name);
    if (it == book.end()) {
        return {};
    }
    return encodePng(it->second());
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

void generatePictures(const std::string& outDir, GenReport& report) {
    for (const auto& name : allImageNames()) {
        const std::string png = renderPicture(name);
        if (png.empty()) {
            report.errors.push_back("no painter for " + name);
            continue;
        }
        if (!writeFile(outDir + "/" + name, png)) {
            report.errors.push_back("cannot write " + name);
            continue;
        }
        report.written.push_back(name);
    }
}

}  // namespace lark::art
