/*
 * Small tables pin down the string helpers at their limits: empty text, lengths beyond the end,
 * and characters next to the ranges they act on. Positions count from 1, and 0 means not found.
 */
#include "console/text_ops.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"

namespace {

TEST(FitField, CutsOrFillsWithBlanks) {
    EXPECT_EQ(fitField("4,7k", 14), "4,7k" + std::string(10, ' '));
    EXPECT_EQ(fitField("12345678901234567890", 14), "12345678901234");
    EXPECT_EQ(fitField("", 3), "   ");
    EXPECT_EQ(fitField("abc", 0), "");
}

TEST(TrimBlanks, OnlyCode32AtTheChosenEnds) {
    EXPECT_EQ(trimBlanks("  a b  "), "a b");
    EXPECT_EQ(trimBlanks("  a b  ", Trim::Left), "a b  ");
    EXPECT_EQ(trimBlanks("  a b  ", Trim::Right), "  a b");
    EXPECT_EQ(trimBlanks("    "), "");
    EXPECT_EQ(trimBlanks("    ", Trim::Left), "");
    EXPECT_EQ(trimBlanks("\tx\xff "), "\tx\xff");  // tab and the non-breaking blank stay
}

TEST(UpperCase, ChangesOnlyAToZ) {
    EXPECT_EQ(upperCase("größe"_dos), "GRößE"_dos);
    // The backquote and the brace sit directly before a and after z, so they catch a range that is
    // one too wide.
    EXPECT_EQ(upperCase("c:\\ea_part\\äöü{}`az"_dos), "C:\\EA_PART\\äöü{}`AZ"_dos);
}

struct FindCase {
    const char* text;
    const char* part;
    int position;
};

TEST(FindText, OneBasedZeroWhenAbsent) {
    // An empty part is found at 1, except in an empty text, where the result is 0. Of several
    // matches the first counts.
    const FindCase cases[] = {
        {"BC547", "", 1}, {"", "", 0},       {"", "x", 0},     {"BC547", "BC", 1}, {"BC547", "547", 3},
        {"BC547", "bc", 0}, {"BC547", "BC5478", 0}, {"aXbX", "X", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(findText(c.text, c.part), c.position) << "'" << c.part << "' in '" << c.text << "'";
}

TEST(TextParts, TakeAtMostWhatTheTextHas) {
    EXPECT_EQ(leftText("abc", 2), "ab");
    EXPECT_EQ(leftText("abc", 9), "abc");
    EXPECT_EQ(rightText("abc", 2), "bc");
    EXPECT_EQ(rightText("abc", 9), "abc");
    EXPECT_EQ(middleText("abcdef", 2, 3), "bcd");
    EXPECT_EQ(middleText("abcdef", 5), "ef");
    EXPECT_EQ(middleText("abcdef", 5, 10), "ef");
    EXPECT_EQ(middleText("abc", 4), "");
    // Start 0 acts like 1; a bare substr(start - 1) would wrap around and throw.
    EXPECT_EQ(middleText("abc", 0, 1), "a");
}

}  // namespace
