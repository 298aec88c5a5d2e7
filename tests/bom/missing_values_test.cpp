// The file of values for parts without one: what its lines give, and the
// lines it refuses.

#include "bom/missing_values.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"

namespace {

TEST(MissingValuesTest, Lines) {
    const MissingValues values = parseMissingValues(
        "# Werte für das Netzteil\r\n"
        "R1=10k\r\n"
        "\n"
        "  C7 =  4,7µ \n"
        "JP1=\n"
        "LONGNAME12=x=y\n"
        "LED1=grün",
        "werte.txt");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"R1", "10k"}, {"C7", std::string("  4,7µ "_dos)}, {"JP1", ""}, {"LONGNAME1", "x=y"}, {"LED1", std::string("grün"_dos)}};
    EXPECT_EQ(values.answers, expected);
    EXPECT_EQ(valueFor(values, "C7       "), std::string("  4,7µ "_dos));
    EXPECT_EQ(valueFor(values, "JP1      "), "");
    EXPECT_EQ(valueFor(values, "LONGNAME1"), "x=y");
    EXPECT_EQ(valueFor(values, "R2       "), std::nullopt);
}

TEST(MissingValuesTest, RefusedLines) {
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"R1=1\nR2 10k\n", "werte.txt, Zeile 2: BAUTEIL=WERT erwartet"},
        {"=10k", "werte.txt, Zeile 1: BAUTEIL=WERT erwartet"},
        {"R1=1\n\nR1=2", "werte.txt, Zeile 3: Bauteil R1 steht schon in einer früheren Zeile"},
        {"R1=4,7\xB5", "werte.txt, Zeile 1: Zeichen, die es im DOS-Zeichensatz nicht gibt (oder kein UTF-8)"},
        {"R1=1\u20AC", "werte.txt, Zeile 1: Zeichen, die es im DOS-Zeichensatz nicht gibt (oder kein UTF-8)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parseMissingValues(c.text, "werte.txt");
            ADD_FAILURE() << "accepted";
        } catch (const ValuesFileError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

}  // namespace
