#include "console/format.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct NumberCase {
    float value;
    const char* plain;
};

TEST(FormatNumber, PlainFormTable) {
    const NumberCase cases[] = {
        {0, " 0"},          {5, " 5"},           {-5, "-5"},
        {0.5f, " .5"},      {-0.25f, "-.25"},    {0.1f, " .1"},
        {12.5f, " 12.5"},   {1200, " 1200"},     {1234567, " 1234567"},
        {12345678, " 1.234568E+07"}, {10000000, " 1E+07"},
        {0.0000001f, " .0000001"},   {0.00000012f, " 1.2E-07"}, {0.00000001f, " 1E-08"},
        {9999999.5f, " 1E+07"},  // rounding carries into a new digit
        {-0.0f, " 0"},
        // Whole numbers below 10^7 take a shortcut; these stand on both sides of it.
        {9999999, " 9999999"},   {-9999999, "-9999999"},   {100, " 100"},   {-1200, "-1200"},
        {16777216, " 1.677722E+07"},
        // An eighth significant digit of 5 rounds away from zero; between 10^6
        // and 10^7 a fraction still has fixed notation.
        {1234568.5f, " 1234569"}, {-1234568.5f, "-1234569"}, {1000000.5f, " 1000001"}, {8388607.5f, " 8388608"},
        // Exponents of two digits either way.
        {1e9f, " 1E+09"}, {1e10f, " 1E+10"}, {2.5e-9f, " 2.5E-09"}, {1.5e-11f, " 1.5E-11"}, {3.4028235e38f, " 3.402823E+38"}, {-1e-30f, "-1E-30"},
        // What a damaged file or an absurd answer may bring.
        {INFINITY, " INF"}, {-INFINITY, "-INF"}, {NAN, " NAN"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatNumber(c.value), c.plain) << "value " << c.value;
}

struct MaskCase {
    float value;
    const char* mask;
    const char* result;
};

TEST(FormatMasked, MaskTable) {
    const MaskCase cases[] = {
        {12.5f, "#####.##", "   12.50"}, {0, "#####.##", "    0.00"}, {0.5f, "###.##", "  0.50"},
        {-0.5f, "##.##", "-0.50"},       {7, "#####", "    7"},      {2.5f, "#####", "    3"},
        {0.4f, "#####", "    0"},        {0.125f, "###.##", "  0.13"}, {2.675f, "###.##", "  2.67"},
        {-0.001f, "###.##", " -0.00"},   {1234.5f, "###.##", "%1234.50"}, {-123.45f, "###.##", "%-123.45"},
        {999.996f, "###.##", "%1000.00"}, {36, "###", " 36"},        {-3, "###", " -3"},
        // Rounding from the stored value: just below and just above a half.
        {0.015f, "###.##", "  0.01"},    {1.115f, "###.##", "  1.12"},   {0.045f, "###.##", "  0.05"},
        {999.995f, "###.##", "999.99"},  {99.995f, "##.##", "%100.00"},
        {8388607.5f, "#######", "8388608"}, {-8388607.5f, "#######", "%-8388608"},
        // Up to two decimals and below 10^13 take a shortcut; these stand on
        // both sides of it (9999999827968 is the float nearest 10^13).
        {9999998779392.0f, "#########.##", "%9999998779392.00"},
        {9999999827968.0f, "#########.##", "%9999999827968.00"},
        // Overflowing by more than four positions: the exponent form.
        {1234567, "###", "%1234567"},           {12345678, "###", "%1.234568E+07"},
        {-123456, "###", "%-123456"},           {-1234567, "###", "%-1.234567E+06"},
        {1e20f, "###.##", "%1E+20"},            {-1e20f, "#####.##", "%-1E+20"},
        {999999.9f, "#.##", "%9.999999E+05"},        {1e38f, "######.##", "%1E+38"},
        {INFINITY, "###.##", "%INF"},           {-INFINITY, "#####", "%-INF"},
        {NAN, "###.##", "%NAN"},
        {0.125f, "#.###", "0.125"},      {2.675f, "#.###", "2.675"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatMasked(c.value, c.mask), c.result) << "value " << c.value << " mask " << c.mask;
}

TEST(FormatMasked, HalvesGoAwayFromZeroWhileWholeNumbersGoToEven) {
    EXPECT_EQ(formatMasked(2.5f, "#####"), "    3");
    EXPECT_EQ(formatMasked(3.5f, "#####"), "    4");
    EXPECT_EQ(toWholeNumber(2.5f), 2);
    EXPECT_EQ(toWholeNumber(3.5f), 4);
    EXPECT_EQ(toWholeNumber(-2.5f), -2);
    EXPECT_EQ(toWholeNumber(2.6f), 3);
}

struct ParseCase {
    const char* text;
    float value;
    std::size_t length;
};

TEST(ParseNumber, ReadsTheNumberAtTheStart) {
    const ParseCase cases[] = {
        {"1 000", 1000, 5}, {"12,50", 12, 2},   {"4.7k", 4.7f, 3},  {"", 0, 0},       {"abc", 0, 0},
        {" -5.5", -5.5f, 5}, {"1.5E3", 1500, 5}, {"2d2", 200, 3},    {"1e", 1, 1},     {"+7", 7, 2},
        {".5", 0.5f, 2},    {"-", 0, 0},        {"1\t2\r\n3", 123, 6}, {"12-3", 12, 2}, {"1 2 ", 12, 3},
    };
    for (const auto& c : cases) {
        const ScannedNumber scanned = scanNumber(c.text);
        EXPECT_EQ(scanned.value, c.value) << '"' << c.text << '"';
        EXPECT_EQ(scanned.length, c.length) << '"' << c.text << '"';
        EXPECT_TRUE(scanned.inRange);
    }
}

TEST(ParseNumber, RoundsToSinglePrecisionAndFlagsOverflow) {
    EXPECT_EQ(parseNumber("0.1"), 0.1f);
    EXPECT_EQ(parseNumber("3.99"), 3.99f);
    EXPECT_FALSE(scanNumber("1E39").inRange);
    EXPECT_TRUE(scanNumber("1E-60").inRange);
    EXPECT_EQ(parseNumber("1E-60"), 0.0f);
}

}  // namespace
