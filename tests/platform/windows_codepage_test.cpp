#include "platform/windows_codepage.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "console/field_reader.h"

namespace {

using BytePairs = std::vector<std::pair<unsigned char, unsigned char>>;

// Every code of the first column goes to the second; every code not named
// stays itself.
void expectMapping(char (*convert)(char), const BytePairs& changes, const char* direction) {
    for (int byte = 0; byte < 256; ++byte) {
        unsigned char expected = static_cast<unsigned char>(byte);
        for (const auto& [from, to] : changes)
            if (from == byte) expected = to;
        EXPECT_EQ(static_cast<unsigned char>(convert(static_cast<char>(byte))), expected)
            << direction << " of code " << byte;
    }
}

// Every character that CP437 and Windows-1252 share, each way, after the
// entries the conversions always had: ° is 0xA7 in the DOS code page of the
// stored files (so 0xF8, CP437's own °, goes out as ° too), and ß comes back
// as 0xDF. Ω goes out as R; º (Windows 0xBA) comes in unchanged, since its
// DOS byte 0xA7 goes out as °.
TEST(CodePageConversion, CoversEveryCharacterBothCodePagesHave) {
    const BytePairs dosToWindows = {
        {0x80, 0xC7}, {0x81, 0xFC}, {0x82, 0xE9}, {0x83, 0xE2}, {0x84, 0xE4}, {0x85, 0xE0}, {0x86, 0xE5},
        {0x87, 0xE7}, {0x88, 0xEA}, {0x89, 0xEB}, {0x8A, 0xE8}, {0x8B, 0xEF}, {0x8C, 0xEE}, {0x8D, 0xEC},
        {0x8E, 0xC4}, {0x8F, 0xC5}, {0x90, 0xC9}, {0x91, 0xE6}, {0x92, 0xC6}, {0x93, 0xF4}, {0x94, 0xF6},
        {0x95, 0xF2}, {0x96, 0xFB}, {0x97, 0xF9}, {0x98, 0xFF}, {0x99, 0xD6}, {0x9A, 0xDC}, {0x9B, 0xA2},
        {0x9C, 0xA3}, {0x9D, 0xA5}, {0x9F, 0x83}, {0xA0, 0xE1}, {0xA1, 0xED}, {0xA2, 0xF3}, {0xA3, 0xFA},
        {0xA4, 0xF1}, {0xA5, 0xD1}, {0xA6, 0xAA}, {0xA7, 0xB0}, {0xA8, 0xBF}, {0xAA, 0xAC}, {0xAB, 0xBD},
        {0xAC, 0xBC}, {0xAD, 0xA1}, {0xAE, 0xAB}, {0xAF, 0xBB}, {0xE1, 0xDF}, {0xE6, 0xB5}, {0xEA, 'R'},
        {0xF1, 0xB1}, {0xF6, 0xF7}, {0xF8, 0xB0}, {0xFA, 0xB7}, {0xFD, 0xB2}, {0xFF, 0xA0},
    };
    const BytePairs windowsToDos = {
        {0x83, 0x9F}, {0xA0, 0xFF}, {0xA1, 0xAD}, {0xA2, 0x9B}, {0xA3, 0x9C}, {0xA5, 0x9D}, {0xAA, 0xA6},
        {0xAB, 0xAE}, {0xAC, 0xAA}, {0xB0, 0xA7}, {0xB1, 0xF1}, {0xB2, 0xFD}, {0xB5, 0xE6}, {0xB7, 0xFA},
        {0xBB, 0xAF}, {0xBC, 0xAC}, {0xBD, 0xAB}, {0xBF, 0xA8}, {0xC4, 0x8E}, {0xC5, 0x8F}, {0xC6, 0x92},
        {0xC7, 0x80}, {0xC9, 0x90}, {0xD1, 0xA5}, {0xD6, 0x99}, {0xDC, 0x9A}, {0xDF, 0xE1}, {0xE0, 0x85},
        {0xE1, 0xA0}, {0xE2, 0x83}, {0xE4, 0x84}, {0xE5, 0x86}, {0xE6, 0x91}, {0xE7, 0x87}, {0xE8, 0x8A},
        {0xE9, 0x82}, {0xEA, 0x88}, {0xEB, 0x89}, {0xEC, 0x8D}, {0xED, 0xA1}, {0xEE, 0x8C}, {0xEF, 0x8B},
        {0xF1, 0xA4}, {0xF2, 0x95}, {0xF3, 0xA2}, {0xF4, 0x93}, {0xF6, 0x94}, {0xF7, 0xF6}, {0xF9, 0x97},
        {0xFA, 0xA3}, {0xFB, 0x96}, {0xFC, 0x81}, {0xFF, 0x98},
    };
    expectMapping(oemToAnsi, dosToWindows, "DOS to Windows");
    expectMapping(ansiToOem, windowsToDos, "Windows to DOS");
}

// What reading a list line by line gives, but whole: a Ctrl-Z does not end
// it, code 0 is no character, CR LF (code 0 between them dropped) and a lone
// CR end a line, a lone LF stays in it, and the last line always ends in CR LF.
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
        {"ab\x1A\r\nkept", "ab\x1A\r\nkept\r\n"},  // a list is converted whole
        {"\x1A", "\x1A\r\n"},
        {std::string(12, 'x') + "\x1A\x84" + std::string(12, 'y'), std::string(12, 'x') + "\x1A\xE4" + std::string(12, 'y') + "\r\n"},
        {"Geh\x84use @ 4,7\xE6        \x0C", "Geh\xE4use  4,7\xB5        \x0C\r\n"},
        {std::string(20, 'x') + "\x81" + std::string(20, 'y'), std::string(20, 'x') + "\xFC" + std::string(20, 'y') + "\r\n"},
    };
    for (const auto& [dos, windows] : cases) EXPECT_EQ(ansiText(dos), windows) << dos;
}

// The conversion goes through runs of plain bytes at a time; random texts of
// the bytes that matter, in runs long and short, must convert as reading them
// line by line and converting each line gives.
TEST(AnsiText, EqualsReadingTheTextLineByLine) {
    const std::string alphabet = std::string("aZ 9.-@\r\n\t\f\x84\xE1\xE6\xFF\0", 16);
    std::mt19937 random(5);
    for (int n = 0; n < 3000; ++n) {
        std::string dos;
        const int length = static_cast<int>(random() % 40);
        for (int i = 0; i < length; ++i) {
            // Long plain runs too, so that eight bytes at a time are taken.
            if (random() % 4 == 0) dos += std::string(random() % 20, 'x');
            dos += alphabet[random() % alphabet.size()];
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
