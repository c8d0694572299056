#include "game/content/AssetFiles.h"

#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

std::optional<std::string> readAssetFile(std::string_view name) {
    const std::string path = lark::FileUtils::getInstance().fullPathForFilename(name);
    std::optional<std::string> bytes;
    if (!path.empty())
        bytes = lark::FileUtils::readWholeFile(path);
    if (!bytes)
        lark::log("HCSVFile", "cannot read table file: " + std::string(name));
    return bytes;
}
