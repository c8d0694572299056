/*
 * Decodes a whole UTF-8 text by calling nextCodePoint repeatedly, relying on it to move pos
 * forward.
 */
#include "engine/backends/sdl/Utf8.h"

#include "engine/services/Utf8.h"

namespace lark {

std::vector<char32_t> decodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();)
        out.push_back(nextCodePoint(text, pos));
    return out;
}

}  // namespace lark
