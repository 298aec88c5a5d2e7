// The quick ways through numbers and texts of cells give what the general
// ones give: plain decimals read as from_chars reads them, whole numbers
// written as to_chars writes the single, plain runs of text copied eight
// bytes at a time.

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>

#include "exchange/sheet_number.h"
#include "exchange/sheet_text.h"

namespace {

float fromChars(const std::string& text) {
    float value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The shortest decimal of the single, by the general way, with a decimal comma.
std::string shortest(float value) {
    char text[64];
    std::string written(text, std::to_chars(text, text + sizeof text, value).ptr);
    for (char& c : written)
        if (c == '.') c = ',';
    return written;
}

void expectReadAsFromChars(const std::string& text) {
    std::string pointed = text;
    for (char& c : pointed)
        if (c == ',') c = '.';
    const std::optional<float> value = readNumberText(text);
    ASSERT_TRUE(value) << text;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(*value), std::bit_cast<std::uint32_t>(fromChars(pointed))) << text;
}

TEST(CellForms, PlainDecimalsReadAsFromCharsReadsThem) {
    // At the edges of the quick way: 2^24 and one more, nine digits and ten,
    // nine places behind the mark, a mark without digits behind it.
    for (const char* text : {"16777216", "16777217", "-16777216", "999999999", "1234567890", "0,000000001", "0.123456789",
                             "12345,6789", "-0", "0", "007", "5.", "-7,292", "0,1", "3,4028235e38", "0.30000001"})
        expectReadAsFromChars(text);
    std::mt19937 random(20261221);
    for (int i = 0; i < 20000; ++i) {
        std::string digits = std::to_string(random() % (i % 2 ? 20'000'000 : 100'000));
        const std::size_t places = random() % 10;
        if (places > 0) {
            if (digits.size() <= places) digits.insert(0, places - digits.size() + 1, '0');
            digits.insert(digits.size() - places, 1, i % 3 ? ',' : '.');
        }
        expectReadAsFromChars((i % 5 == 0 ? "-" : "") + digits);
    }
}

TEST(CellForms, WholeNumbersAreWrittenAsTheirShortestSingle) {
    for (int whole = -100'001; whole <= 100'001; ++whole)
        ASSERT_EQ(numberText(static_cast<float>(whole), ','), shortest(static_cast<float>(whole))) << whole;
    for (const float value : {-0.0f, 0.5f, -99999.5f, 1e5f, 123456.0f})
        EXPECT_EQ(numberText(value, ','), shortest(value)) << value;
}

TEST(CellForms, NumbersWithFewPlacesAreWrittenAsTheirShortestSingle) {
    // Every thousandth up to 17 and around the edge of 2^14, then singles
    // spread over every exponent around that range.
    for (int thousandths = -17'000; thousandths <= 17'000; ++thousandths)
        ASSERT_EQ(numberText(thousandths / 1000.0f, ','), shortest(thousandths / 1000.0f)) << thousandths;
    for (int thousandths = 16'383'000; thousandths <= 16'385'000; ++thousandths)
        ASSERT_EQ(numberText(thousandths / 1000.0f, ','), shortest(thousandths / 1000.0f)) << thousandths;
    std::mt19937 random(20261221);
    for (int i = 0; i < 1'000'000; ++i) {
        // From 2^-10 to 2^20, of either sign.
        const std::uint32_t exponent = 117 + static_cast<std::uint32_t>(random() % 31);
        const float value = std::bit_cast<float>((static_cast<std::uint32_t>(random()) & 0x807FFFFFu) | exponent << 23);
        ASSERT_EQ(numberText(value, ','), shortest(value)) << std::bit_cast<std::uint32_t>(value);
    }
}

TEST(CellForms, EveryByteAtEveryPlaceOfAPlainRun) {
    for (int byte = 0; byte < 256; ++byte) {
        const std::string alone = cellText(std::string(1, static_cast<char>(byte)) + "x");
        for (std::size_t at = 0; at < 17; ++at) {
            std::string stored(17, 'a');
            stored[at] = static_cast<char>(byte);
            stored += "b";
            const std::string expected =
                std::string(at, 'a') + alone.substr(0, alone.size() - 1) + std::string(16 - at, 'a') + "b";
            ASSERT_EQ(cellText(stored), expected) << "byte " << byte << " at " << at;
            ASSERT_TRUE(isCellTextOf(expected, stored + "   ")) << "byte " << byte << " at " << at;
            std::string csv;
            appendCellText(csv, stored, true);
            const std::string quoteDoubled = byte == '"' ? "\"\"" : alone.substr(0, alone.size() - 1);
            ASSERT_EQ(csv, std::string(at, 'a') + quoteDoubled + std::string(16 - at, 'a') + "b") << byte;
        }
    }
}

TEST(CellForms, PaddingOfEveryLengthIsLeftOut) {
    for (const std::size_t width : {4, 5, 13, 30}) {
        for (std::size_t length = 0; length <= width; ++length) {
            // Blanks inside the text stay, wherever they fall in eight bytes.
            std::string text(length, 'x');
            for (std::size_t blank = 1; blank + 1 < length; blank += 3) text[blank] = ' ';
            const std::string stored = text + std::string(width - length, ' ');
            ASSERT_EQ(cellText(stored), text) << width << " " << length;
            ASSERT_TRUE(isCellTextOf(text, stored)) << width << " " << length;
        }
    }
}

TEST(CellForms, CellTextOfAFieldAndWhatIsNot) {
    const std::string withNul("ab\0 ", 4);
    const struct {
        std::string cell, stored;
        bool is;
    } cases[] = {
        {"ab", "ab   ", true},      {"ab ", "ab   ", false},   {"a", "ab   ", false},     {"abc", "ab   ", false},
        {"", "     ", true},        {" ", "     ", false},     {"ab", withNul, false},    {"ab␀", withNul, true},
        {" a", " a  ", true},       {"Größe", "Gr\x94\xE1" "e  ", true}, {"Größ", "Gr\x94\xE1" "e  ", false},
        {"Gr", "Gr\x94\xE1" "e  ", false}, {"a\"b", "a\"b", true}, {"a\"\"b", "a\"b", false},
    };
    for (const auto& [cell, stored, is] : cases) EXPECT_EQ(isCellTextOf(cell, stored), is) << '"' << cell << '"';
}

}  // namespace
