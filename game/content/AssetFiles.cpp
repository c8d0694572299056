#include "game/content/AssetFiles.h"

#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/services/Utf8.h"

std::optional<std::string> readAssetFile(std::string_view name) {
    const std::string path = lark::FileUtils::getInstance().fullPathForFilename(name);
    std::optional<std::string> bytes;
    if (!path.empty())
        bytes = lark::FileUtils::readWholeFile(path);
    if (!bytes) {
        lark::log("HCSVFile", "cannot read table file: " + std::string(name));
        return bytes;
    }
    // A cell is handed out as a C string: a NUL would cut it, a bad byte reach the screen.
    return lark::validUtf8(*bytes);
}
