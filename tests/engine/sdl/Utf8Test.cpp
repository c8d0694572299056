/*
 * Runs decodeUtf8 over sequences of one to four bytes and over malformed input, comparing the code
 * points that come out. Each byte of a malformed sequence gives its own U+FFFD, so the surrogate
 * ED A0 80 becomes three.
 */
#include "engine/backends/sdl/Utf8.h"

#include <gtest/gtest.h>

namespace lark {
namespace {

struct Utf8Case {
    const char* name;
    std::string_view bytes;
    std::vector<char32_t> expected;
};

TEST(DecodeUtf8, WalksEverySequenceLengthAndReplacesMalformedBytes) {
    // The lone continuation is written as two literals because a is a hex digit and would be read
    // as part of the \x80 escape.
    const Utf8Case cases[] = {
        {"ascii", "A9 ", {U'A', U'9', U' '}},
        {"traditional",
         "恭喜獲得945金幣",
         {U'恭', U'喜', U'獲', U'得', U'9', U'4', U'5', U'金', U'幣'}},
        {"simplified", "简单", {U'简', U'单'}},
        {"two byte", "\xC3\xA9", {0xE9}},
        {"four byte emoji", "\xF0\x9F\x98\x80", {0x1F600}},
        {"truncated", "\xE6\x81", {0xFFFD, 0xFFFD}},
        {"lone continuation",
         "\x80"
         "a",
         {0xFFFD, U'a'}},
        {"overlong", "\xC0\xAF", {0xFFFD, 0xFFFD}},
        {"surrogate", "\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
        {"line break", "a\nb", {U'a', U'\n', U'b'}},
    };
    for (const Utf8Case& c : cases) {
        EXPECT_EQ(decodeUtf8(c.bytes), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace lark
