/*
 * Builds the web build's font list by opening the shipped font files with FreeType and recording
 * which characters each scalable face has. The constructor fills entries_ once, and countCovered
 * then searches those lists, so on equal coverage the earlier file name wins.
 */
#include "engine/backends/sdl/SystemFonts.h"

#ifdef __EMSCRIPTEN__

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>

#include "engine/services/FileUtils.h"

namespace lark {

namespace {

// Every character a face has, sorted.
std::vector<char32_t> charactersOf(FT_Face face) {
    std::vector<char32_t> chars;
    FT_UInt glyph = 0;
    // The end is told by glyph becoming 0, not by the character code.
    for (FT_ULong c = FT_Get_First_Char(face, &glyph); glyph != 0;
         c = FT_Get_Next_Char(face, c, &glyph))
        chars.push_back(static_cast<char32_t>(c));
    // countCovered's binary search relies on this order.
    std::sort(chars.begin(), chars.end());
    return chars;
}

}  // namespace

// The fonts under fonts/ among the assets, in name order, every face of each file.
SystemFonts::SystemFonts() {
    namespace fs = std::filesystem;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return;
    std::error_code ec;
    std::vector<std::string> files;
    // With `ec`, a folder that cannot be opened leaves the list empty rather than throwing.
    for (const auto& item :
         fs::directory_iterator(FileUtils::getInstance().assetRoot() + "/fonts", ec))
        files.push_back(item.path().string());
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        // The face count is known only once a face is open: a file with 3 faces starts at 1, then
        // index 0 raises it to 3.
        FT_Long faces = 1;
        for (FT_Long index = 0; index < faces; ++index) {
            FT_Face face = nullptr;
            if (FT_New_Face(library, file.c_str(), index, &face) != 0)
                break;
            faces = face->num_faces;
            if (FT_IS_SCALABLE(face))
                entries_.push_back({{file, static_cast<int>(index)}, charactersOf(face)});
            FT_Done_Face(face);
        }
    }
    FT_Done_FreeType(library);
}

SystemFonts::~SystemFonts() = default;

int SystemFonts::countCovered(const CharSet& charset, const std::vector<char32_t>& codePoints) {
    return static_cast<int>(std::count_if(codePoints.begin(), codePoints.end(), [&](char32_t cp) {
        // Line breaks and other controls are layout, not glyphs.
        return cp < 0x20 || std::binary_search(charset.begin(), charset.end(), cp);
    }));
}

}  // namespace lark

#endif  // __EMSCRIPTEN__
