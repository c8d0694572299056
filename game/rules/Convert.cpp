/*
 * Reads and writes decimal integers by hand, without exceptions or error codes. Blank text and
 * text that is not a number differ: the first keeps the caller's value, the second sets 0.
 */
#include "game/rules/Convert.h"

#include <climits>
#include <cstddef>

namespace {

bool isBlank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f';
}

bool isDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

}  // namespace

void convertFromString(int& target, std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    if (i == text.size())
        return;  // empty or blank: keep what the caller had

    bool negative = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
    }
    // A sign with no digit directly after it, as in "-" or "- 5", also ends here.
    if (i == text.size() || !isDigit(text[i])) {
        target = 0;
        return;
    }
    // Accumulate as a negative number so INT_MIN is reachable without overflow.
    long long value = 0;
    // This is the magnitude of INT_MIN, so "-2147483648" converts exactly, while the same digits
    // without the sign become INT_MAX. Capping after each digit keeps the next multiplication
    // within long long.
    constexpr long long kLimit = static_cast<long long>(INT_MAX) + 1;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > kLimit)
            value = kLimit;  // saturate; further digits cannot matter
    }
    if (negative) {
        target = static_cast<int>(-value);
    } else {
        target = value > INT_MAX ? INT_MAX : static_cast<int>(value);
    }
}

void convertFromString(int& target, const char* text) {
    convertFromString(target, text == nullptr ? std::string_view() : std::string_view(text));
}

std::string Convert2String(int value) {
    return std::to_string(value);
}
