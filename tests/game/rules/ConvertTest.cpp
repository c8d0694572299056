/*
 * Checks reading an int from the start of a text and writing one back as decimal. Reading has
 * three outcomes: blank text leaves the variable alone, other text without a leading number sets
 * it to 0, and numbers too large for an int stop at its limits.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "game/rules/Convert.h"

namespace {

struct ConvertCase {
    // The start value of -7 tells an untouched variable apart from one set to 0.
    const char* text;
    int start;
    int expected;
};

TEST(Convert, ReadsALeadingDecimalNumber) {
    const ConvertCase cases[] = {
        {"12", -7, 12},
        {"  42", -7, 42},
        {"\t-3", -7, -3},
        {"+8", -7, 8},
        {"12abc", -7, 12},
        {"100", -7, 100},
        {"0100", -7, 100},
        {"12_35", -7, 12},
        {"7\r", -7, 7},
        {"", -7, -7},
        {"   ", -7, -7},
        {"\r", -7, -7},
        {"abc", -7, 0},
        {"-", -7, 0},
        {"+x", -7, 0},
        {"- 5", -7, 0},
        {"_12", -7, 0},
        {"2147483647", 0, INT_MAX},
        {"9999999999", 0, INT_MAX},
        {"-2147483648", 0, INT_MIN},
        {"-99999999999999999999", 0, INT_MIN},
        {"000000000000000000000012", 0, 12},
    };
    for (const ConvertCase& c : cases) {
        int value = c.start;
        convertFromString(value, c.text);
        EXPECT_EQ(value, c.expected) << '"' << c.text << '"';
        int viaView = c.start;
        convertFromString(viaView, std::string_view(c.text));
        EXPECT_EQ(viaView, c.expected) << '"' << c.text << '"';
    }
}

TEST(Convert, NullTextCountsAsEmpty) {
    int value = 5;
    convertFromString(value, static_cast<const char*>(nullptr));
    EXPECT_EQ(value, 5);
}

TEST(Convert, ViewIsNotReadPastItsEnd) {
    const std::string text = "123456";
    int value = 0;
    // The digits 3456 still follow in memory, so a reader that looked for a terminator instead of
    // the view's length would give 123456.
    convertFromString(value, std::string_view(text).substr(0, 2));
    EXPECT_EQ(value, 12);
}

TEST(Convert, WritesPlainDecimal) {
    EXPECT_EQ(Convert2String(0), "0");
    EXPECT_EQ(Convert2String(7), "7");
    EXPECT_EQ(Convert2String(-12), "-12");
    // INT_MIN has no positive counterpart in int, so plain negation before printing would
    // overflow.
    EXPECT_EQ(Convert2String(INT_MIN), "-2147483648");
    EXPECT_EQ(Convert2String(INT_MAX), "2147483647");
}

}  // namespace
