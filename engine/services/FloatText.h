#pragma once

/// Floats to and from text exactly as std::to_chars and std::from_chars give them, also with
/// a C++ library that lacks their floating-point forms (the web build's).

#include <charconv>

namespace lark {

/// std::from_chars for a float: no leading blank or '+', no locale, ec says what failed.
std::from_chars_result floatFromChars(const char* begin, const char* end, float& value);

/// std::to_chars for a float: the shortest text that reads back as the same float.
std::to_chars_result floatToChars(char* begin, char* end, float value);

/// The same through strtof and snprintf, whatever the library; the above use them where
/// the library has no float forms of its own. Public so the tests hold them to the library's.
std::from_chars_result floatFromCharsPortable(const char* begin, const char* end, float& value);
std::to_chars_result floatToCharsPortable(char* begin, char* end, float value);

}  // namespace lark
