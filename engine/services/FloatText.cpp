#include "engine/services/FloatText.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace lark {

namespace {

// libstdc++ has had the float forms since GCC 11; LLVM's library of Emscripten 3.1 has not.
#if defined(__GLIBCXX__) && defined(__cpp_lib_to_chars)
constexpr bool kLibraryHasFloats = true;
#else
constexpr bool kLibraryHasFloats = false;
#endif

template <typename Value>
std::from_chars_result libraryFrom(const char* begin, const char* end, Value& value) {
    if constexpr (kLibraryHasFloats) {
        return std::from_chars(begin, end, value);
    } else {
        return floatFromCharsPortable(begin, end, value);
    }
}

template <typename Value>
std::to_chars_result libraryTo(char* begin, char* end, Value value) {
    if constexpr (kLibraryHasFloats) {
        return std::to_chars(begin, end, value);
    } else {
        return floatToCharsPortable(begin, end, value);
    }
}

// The fewest significant digits that read back as the same positive float, written fixed or
// scientific, whichever is shorter (fixed on a tie), as std::to_chars writes them.
std::string shortestText(float value) {
    char buf[48];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(value));
        if (std::strtof(buf, nullptr) == value)
            break;
    }
    const std::string scientific(buf);
    const auto e = scientific.find('e');
    std::string digits = scientific.substr(0, e);
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    const auto count = static_cast<int>(digits.size());
    std::string fixed;
    if (exponent < 0) {
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else if (count <= exponent + 1) {
        fixed = digits + std::string(static_cast<std::size_t>(exponent + 1 - count), '0');
    } else {
        const std::size_t point = static_cast<std::size_t>(exponent) + 1;
        fixed = digits.substr(0, point) + "." + digits.substr(point);
    }
    return fixed.size() <= scientific.size() ? fixed : scientific;
}

// strtof reads hexadecimal after "0x"; from_chars reads only the "0" before it.
bool startsHex(const char* begin, const char* end) {
    const char* p = begin != end && *begin == '-' ? begin + 1 : begin;
    return end - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
}

}  // namespace

std::from_chars_result floatFromChars(const char* begin, const char* end, float& value) {
    return libraryFrom(begin, end, value);
}

std::to_chars_result floatToChars(char* begin, char* end, float value) {
    return libraryTo(begin, end, value);
}

std::from_chars_result floatFromCharsPortable(const char* begin, const char* end, float& value) {
    if (begin == end || *begin == '+' || std::isspace(static_cast<unsigned char>(*begin)) != 0)
        return {begin, std::errc::invalid_argument};
    // strtof needs a terminated string; a hexadecimal prefix is read as its "0" alone.
    const std::string text(begin, startsHex(begin, end) ? begin + (*begin == '-' ? 2 : 1) : end);
    char* stop = nullptr;
    errno = 0;
    const float read = std::strtof(text.c_str(), &stop);
    const auto used = stop - text.c_str();
    if (used == 0)
        return {begin, std::errc::invalid_argument};
    // A subnormal result is a value; only one lost to zero or infinity is out of range.
    if (errno == ERANGE && (read == 0 || std::isinf(read)))
        return {begin + used, std::errc::result_out_of_range};
    value = read;
    return {begin + used, std::errc()};
}

std::to_chars_result floatToCharsPortable(char* begin, char* end, float value) {
    std::string text;
    const char* sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value) || std::isinf(value)) {
        text = std::string(sign) + (std::isnan(value) ? "nan" : "inf");
    } else if (value == 0) {
        text = std::string(sign) + "0";
    } else {
        text = shortestText(std::fabs(value));
        if (*sign != '\0')
            text.insert(0, sign);
    }
    if (static_cast<std::ptrdiff_t>(text.size()) > end - begin)
        return {end, std::errc::value_too_large};
    // A character range, as to_chars gives: no terminating zero.
    char* const stop = std::copy(text.begin(), text.end(), begin);
    return {stop, std::errc()};
}

}  // namespace lark
