/*
 * Checks the engine's UTF-16 to UTF-8 conversion and its inverse against expected values written
 * out by hand. One table of valid pairs runs in both directions. The two tables of broken input
 * each run one way only, since a replacement character no longer tells what it replaced.
 */
#include "engine/services/jni/Utf16.h"

#include <gtest/gtest.h>

namespace {

struct Utf16Case {
    std::u16string utf16;
    std::string utf8;
};

// The rows with a null inside give their length, as building from the bare literal would stop at
// that null. In the last row 4 counts UTF-16 units (a, null, two surrogates) and 6 counts bytes (1
// + 1 + 4).
const Utf16Case kValidPairs[] = {
    {u"", ""},
    {u"plain", "plain"},
    {u"訊息", "\xE8\xA8\x8A\xE6\x81\xAF"},
    {u"\u00E9\u07FF\u0800\uFFFF", "\xC3\xA9\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},  // edges
    {u"\U0001F600", "\xF0\x9F\x98\x80"},
    {u"\U00010000\U0010FFFF", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
    {std::u16string(u"\0", 1), std::string("\0", 1)},
    {std::u16string(u"a\0\U0001F4AC", 4), std::string("a\0\xF0\x9F\x92\xAC", 6)},
};

TEST(Utf16Test, ValidTextRoundTrips) {
    for (const auto& c : kValidPairs) {
        EXPECT_EQ(lark::utf16ToUtf8(c.utf16), c.utf8);
        EXPECT_EQ(lark::utf8ToUtf16(c.utf8), c.utf16);
    }
}

TEST(Utf16Test, UnpairedSurrogatesBecomeReplacementCharacters) {
    // The literal with "b" is split because a hex escape takes in every hex digit that follows, so
    // an unsplit b would become part of the escape.
    const Utf16Case cases[] = {
        {u"\xD83D", "\xEF\xBF\xBD"},
        {u"\xDE00", "\xEF\xBF\xBD"},
        {u"a\xD83D"
         u"b",
         "a\xEF\xBF\xBD"
         "b"},
        {u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {u"\xD83D\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},  // the second high pairs
        {u"\U0001F600\xDE00", "\xF0\x9F\x98\x80\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lark::utf16ToUtf8(c.utf16), c.utf8);
    }
}

TEST(Utf16Test, MalformedUtf8BecomesOneReplacementPerBadByte) {
    // The expected text comes first and the input second. For E0 80 AF, 80 may not follow E0, so
    // E0 is replaced alone, and then 80 and AF each count as stray.
    const Utf16Case cases[] = {
        {u"\uFFFD", "\x80"},                                // stray continuation
        {u"\uFFFD\uFFFD", "\xC0\xAF"},                      // overlong '/'
        {u"\uFFFD\uFFFD\uFFFD", "\xE0\x80\xAF"},            // overlong, three bytes
        {u"\uFFFD\uFFFD\uFFFD", "\xED\xA0\x80"},            // an encoded surrogate
        {u"\uFFFD\uFFFD\uFFFD\uFFFD", "\xF4\x90\x80\x80"},  // above U+10FFFF
        {u"\uFFFD\uFFFDx", "\xE8\xA8x"},                    // cut short
        {u"a\uFFFD", "a\xE8"},                              // cut at the end
        {u"\uFFFD", "\xFF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lark::utf8ToUtf16(c.utf8), c.utf16) << c.utf8.size();
    }
}

}  // namespace
