#include "platform/windows_codepage.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>

#include "console/field_reader.h"

namespace {

TEST(OemToAnsi, ChangesOnlyTheBytesOfTheTable) {
    const std::pair<unsigned char, unsigned char> table[] = {
        {0xE6, 0xB5}, {0x84, 0xE4}, {0x94, 0xF6}, {0x81, 0xFC}, {0x8E, 0xC4},
        {0x99, 0xD6}, {0xA7, 0xB0}, {0x9A, 0xDC}, {0xE1, 0xDF},
    };
    for (int byte = 0; byte < 256; ++byte) {
        unsigned char expected = static_cast<unsigned char>(byte);
        for (const auto& [dos, windows] : table)
            if (dos == byte) expected = windows;
        EXPECT_EQ(static_cast<unsigned char>(oemToAnsi(static_cast<char>(byte))), expected) << byte;
    }
}

// What reading a list line by line gives: the text ends at Ctrl-Z, code 0
// is no character, CR LF (code 0 between them dropped) and a lone CR end a
// line, a lone LF stays in it, and the last line always ends in CR LF.
TEST(AnsiText, ReadsTheTextAsLinesAndEndsEachOne) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"a", "a\r\n"},
        {"@", "\r\n"},
        {"a\r", "a\r\n"},
        {"a\r\r\n", "a\r\n\r\n"},
        {"a\nb", "a\nb\r\n"},
        {std::string("a\r\0\nb", 5), "a\r\nb\r\n"},
        {std::string("a\0b\r\n\0", 7), "ab\r\n"},
        {"ab\x1A\r\nlost", "ab\r\n"},
        {"\x1A", ""},
        {"Geh\x84use @ 4,7\xE6        \x0C", "Geh\xE4use  4,7\xB5        \x0C\r\n"},
        {std::string(20, 'x') + "\x81" + std::string(20, 'y'), std::string(20, 'x') + "\xFC" + std::string(20, 'y') + "\r\n"},
    };
    for (const auto& [dos, windows] : cases) EXPECT_EQ(ansiText(dos), windows) << dos;
}

// The conversion goes through runs of plain bytes at a time; random texts of
// the bytes that matter, in runs long and short, must convert as reading them
// line by line and converting each line gives.
TEST(AnsiText, EqualsReadingTheTextLineByLine) {
    const std::string alphabet = std::string("aZ 9.-@\r\n\t\f\x84\xE1\xE6\xFF\0\x1A", 17);
    std::mt19937 random(5);
    for (int n = 0; n < 3000; ++n) {
        std::string dos;
        const int length = static_cast<int>(random() % 40);
        for (int i = 0; i < length; ++i) {
            // Long plain runs too, so that eight bytes at a time are taken.
            if (random() % 4 == 0) dos += std::string(random() % 20, 'x');
            dos += alphabet[random() % (n % 50 == 0 ? alphabet.size() : alphabet.size() - 1)];  // Ctrl-Z seldom
        }
        std::string expected;
        FieldReader reader = FieldReader::fromText(dos);
        while (!atEnd(reader)) {
            for (const char c : readLine(reader))
                if (c != '@') expected += oemToAnsi(c);
            expected += "\r\n";
        }
        ASSERT_EQ(ansiText(dos), expected) << testing::PrintToString(dos);
    }
}

}  // namespace
