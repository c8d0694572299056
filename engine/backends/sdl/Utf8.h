#pragma once

/// UTF-8 decoding, for asking which characters a font must cover.

#include <cstdint>
#include <string_view>
#include <vector>

namespace lark {

/// The code points of a UTF-8 text; a malformed sequence becomes U+FFFD.
std::vector<char32_t> decodeUtf8(std::string_view text);

}  // namespace lark
