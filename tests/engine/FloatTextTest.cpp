// Floats to and from text without the C++ library's float forms (the web build's path) must
// give what the library gives: the same value, the same end, the same error, the same text.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "engine/services/FloatText.h"

namespace {

// Runs the portable reader beside std::from_chars over the same texts. Besides plain numbers they
// cover input where reading stops early ("1x" ends after one character, "0x1A" after the 0), signs
// and spaces that are refused ("+1", " 1"), unfinished exponents, and values beyond a float's
// range such as 3.5e38.
TEST(FloatText, ReadsAsTheLibraryReads) {
    const char* const cases[] = {"0",
                                 "-0",
                                 "1",
                                 "1.5",
                                 "-2.25",
                                 "3.4e38",
                                 "3.5e38",
                                 "1e-50",
                                 "1e-40",
                                 ".5",
                                 "5.",
                                 "+1",
                                 " 1",
                                 "",
                                 "-",
                                 "abc",
                                 "1x",
                                 "0x1A",
                                 "-0x10",
                                 "1e",
                                 "1e+",
                                 "2e3z",
                                 "inf",
                                 "-inf",
                                 "nan",
                                 "Infinity",
                                 "12345678",
                                 "0.1",
                                 "1136",
                                 "1003.5",
                                 "1e5",
                                 "9e-46",
                                 "1.17549435e-38",
                                 "340282346638528859811704183484516925440"};
    for (const char* text : cases) {
        const char* end = text + std::strlen(text);
        // No case reads as -7, so a reader that reports success without storing a value is caught.
        float expected = -7;
        float actual = -7;
        const auto want = std::from_chars(text, end, expected);
        const auto got = lark::floatFromCharsPortable(text, end, actual);
        EXPECT_EQ(got.ec, want.ec) << '"' << text << '"';
        // The end is compared as an offset from the start, which also covers failures: both must
        // stop at the same character.
        EXPECT_EQ(got.ptr - text, want.ptr - text) << '"' << text << '"';
        // Values count only where the library succeeded. NaN is left out because it is unequal
        // even to itself.
        if (want.ec == std::errc() && !std::isnan(expected)) {
            EXPECT_EQ(actual, expected) << '"' << text << '"';
            // -0 equals 0 in a comparison, so the sign needs a check of its own.
            EXPECT_EQ(std::signbit(actual), std::signbit(expected)) << '"' << text << '"';
        }
    }
}

TEST(FloatText, WritesAsTheLibraryWrites) {
    const float cases[] = {0.0f,
                           -0.0f,
                           1.0f,
                           -1.5f,
                           0.1f,
                           0.0001f,
                           0.001f,
                           1e5f,
                           123456,
                           1e10f,
                           1136.0f,
                           301.666656f,
                           3.4e38f,
                           1e-40f,
                           2.5e-7f,
                           7e22f,
                           100.0f,
                           1234567.0f,
                           0.3f,
                           -0.00012f,
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::max()};
    for (const float value : cases) {
        char want[64];
        char got[64];
        const auto w = std::to_chars(want, want + sizeof want, value);
        const auto g = lark::floatToCharsPortable(got, got + sizeof got, value);
        ASSERT_EQ(g.ec, std::errc());
        // Neither call ends its text with a null character, so each string is built up to the
        // returned end pointer.
        EXPECT_EQ(std::string(got, g.ptr), std::string(want, w.ptr)) << value;
    }
}

TEST(FloatText, RefusesABufferTooShort) {
    char small[3];
    // "1234.5" needs six characters and the buffer has three. A failure points at the end of the
    // buffer, as std::to_chars does.
    const auto result = lark::floatToCharsPortable(small, small + sizeof small, 1234.5f);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    EXPECT_EQ(result.ptr, small + sizeof small);
}

}  // namespace
