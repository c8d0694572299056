#pragma once

/// Text between UTF-16 (Java strings) and UTF-8 (everything else), with no modified UTF-8:
/// characters outside the BMP are four UTF-8 bytes and U+0000 is a single zero byte.

#include <string>
#include <string_view>

namespace lark {

/// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);
/// UTF-8 to UTF-16; each byte that does not start a valid sequence becomes U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);

}  // namespace lark
