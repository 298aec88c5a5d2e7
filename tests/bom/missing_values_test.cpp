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

// Windows, Unix and old Mac line ends, mixed, and the byte-order mark an
// editor may put at the start: each line is read as its own, numbered as such.
TEST(MissingValuesTest, LineEndsAndAByteOrderMark) {
    const std::pair<std::string, std::string> cases[] = {
        {"\xEF\xBB\xBFR1=10k\r\nR2=22k", "CR LF after a BOM"},
        {"R1=10k\nR2=22k\n", "LF"},
        {"R1=10k\rR2=22k\r", "CR"},
        {"R1=10k\r\rR2=22k\n\r\n", "CR, an empty line, LF"},
    };
    for (const auto& [text, what] : cases) {
        SCOPED_TRACE(what);
        const MissingValues values = parseMissingValues(text, "werte.txt");
        EXPECT_EQ(values.answers, (std::vector<std::pair<std::string, std::string>>{{"R1", "10k"}, {"R2", "22k"}}));
    }
    try {
        parseMissingValues("\xEF\xBB\xBFR1=1\rR2 2\r", "werte.txt");
        ADD_FAILURE() << "accepted";
    } catch (const ValuesFileError& error) {
        EXPECT_STREQ(error.what(), "werte.txt, Zeile 2: BAUTEIL=WERT erwartet");
    }
    // Only at the start: elsewhere the mark is a character CP437 lacks.
    EXPECT_THROW(parseMissingValues("R1=1\n\xEF\xBB\xBFR2=2\n", "werte.txt"), ValuesFileError);
}

TEST(MissingValuesTest, NamesThatAreNoPartOfTheList) {
    const MissingValues values = parseMissingValues("R1=1\nR12=2\nLONGNAME12=3\nC1=4\n", "werte.txt");
    EXPECT_EQ(namesNotAmong(values, {"R1       ", "LONGNAME1", "R2       "}), (std::vector<std::string>{"R12", "C1"}));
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
