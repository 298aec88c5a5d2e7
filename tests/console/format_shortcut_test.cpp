// formatNumber and formatMasked take shortcuts around the exact decimal
// expansion; here they are held to the text the expansion gives, at the
// places where a rounding could go wrong and over random values of every
// magnitude.

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "console/format.h"

namespace {

// A value and its neighbours one and two steps away on either side.
void addWithNeighbours(std::vector<float>& values, float value) {
    float below = value, above = value;
    values.push_back(value);
    for (int step = 0; step < 2; ++step) {
        below = std::nextafter(below, -INFINITY);
        above = std::nextafter(above, INFINITY);
        values.push_back(below);
        values.push_back(above);
    }
}

// The floats nearest to the halves between two roundings, where the first
// dropped digit is a 5 followed by zeros, and to the steps between the
// ranges of the shortcuts.
std::vector<float> edgeValues() {
    std::vector<float> values;
    std::mt19937 random(7);
    for (int power = -45; power <= 38; ++power) addWithNeighbours(values, std::pow(10.0f, static_cast<float>(power)));
    for (const float edge : {1e-6f, 1e7f, 0x1p23f, 0x1p24f, 0x1p63f, 0x1p64f, 9999999.5f, 999999.95f, 0.99999995f,
                             FLT_MIN, FLT_MAX, FLT_TRUE_MIN})
        addWithNeighbours(values, edge);
    for (int k = -19; k <= 14; ++k) {
        for (int i = 0; i < 40; ++i) {
            // Seven digits and a half, placed anywhere from 10^-8 to 10^20.
            const double digits = 1e6 + static_cast<double>(random() % 9000000) + 0.5;
            addWithNeighbours(values, static_cast<float>(digits * std::pow(10.0, k - 6)));
        }
        addWithNeighbours(values, static_cast<float>(9999999.5 * std::pow(10.0, k - 6)));
    }
    return values;
}

// Random bit patterns over all finite floats, and uniform values in the
// ranges where the lists' numbers lie.
std::vector<float> randomValues(int count) {
    std::vector<float> values;
    std::mt19937 random(20060624);
    while (static_cast<int>(values.size()) < count) {
        const float any = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (std::isfinite(any)) values.push_back(any);
        values.push_back(static_cast<float>(random() % 10000000) / 100.0f);
        values.push_back(std::ldexp(static_cast<float>(random() % 0x1000000), static_cast<int>(random() % 80) - 60));
    }
    return values;
}

TEST(FormatShortcuts, PlainFormEqualsTheExpansionsAtEdgesAndRandomValues) {
    int checked = 0;
    for (const std::vector<float>& values : {edgeValues(), randomValues(60000)}) {
        for (const float value : values) {
            ASSERT_EQ(formatNumber(value), formatNumberFromExpansion(value)) << std::hexfloat << value;
            ASSERT_EQ(formatNumber(-value), formatNumberFromExpansion(-value)) << std::hexfloat << -value;
            ++checked;
        }
    }
    EXPECT_GT(checked, 60000);
}

TEST(FormatShortcuts, MaskedFormEqualsTheExpansionsAtEdgesAndRandomValues) {
    std::vector<float> values = edgeValues();
    // The halves between two cents, and between two whole numbers.
    std::mt19937 random(11);
    for (int i = 0; i < 1500; ++i) {
        const double cents = static_cast<double>(random() % 100000000) + 0.5;
        addWithNeighbours(values, static_cast<float>(cents / 100));
        addWithNeighbours(values, static_cast<float>(cents / 10));
        addWithNeighbours(values, static_cast<float>(cents));
        addWithNeighbours(values, static_cast<float>(cents * 1e5));
    }
    const std::vector<float> more = randomValues(4000);
    values.insert(values.end(), more.begin(), more.end());
    for (const char* mask : {"###", "#####", "##.##", "###.##", "#######.##", "#.#", "#.###"}) {
        for (const float value : values) {
            ASSERT_EQ(formatMasked(value, mask), formatMaskedFromExpansion(value, mask))
                << std::hexfloat << value << " " << mask;
            ASSERT_EQ(formatMasked(-value, mask), formatMaskedFromExpansion(-value, mask))
                << std::hexfloat << -value << " " << mask;
        }
    }
}

// Numbers as the comma-separated files hold them, and short decimals of
// every length around the seven digits and ten decimals that are read
// without from_chars: each must read as from_chars reads its text, to the
// bit (a negative zero too).
TEST(FormatShortcuts, DecimalsReadAsFromCharsReadsThem) {
    std::vector<std::string> texts = {"0", "-0", "+0", "-0.0", ".5", "-.5", "5.", "+7", "9999999", "99999999",
                                      "16777217", "1.6777217", "0.0000000001", "0.00000000001", "1234567.",
                                      ".1234567", ".12345678", "0000000.1", "0.1"};
    std::mt19937 random(3);
    for (int i = 0; i < 20000; ++i) {
        std::string text = i % 3 == 0 ? "-" : i % 7 == 0 ? "+" : "";
        const int before = static_cast<int>(random() % 9), after = static_cast<int>(random() % 12);
        for (int d = 0; d < before; ++d) text += static_cast<char>('0' + random() % 10);
        if (after > 0 || random() % 2) text += '.';
        for (int d = 0; d < after; ++d) text += static_cast<char>('0' + random() % 10);
        texts.push_back(text);
        const float value = std::ldexp(static_cast<float>(random() % 0x1000000), static_cast<int>(random() % 50) - 40);
        texts.push_back(formatNumber(i % 2 ? -value : value).substr(1));
    }
    for (const std::string& text : texts) {
        const std::string_view digits = std::string_view(text).substr(text.starts_with('+') ? 1 : 0);
        float expected = 0;
        if (std::from_chars(digits.data(), digits.data() + digits.size(), expected).ec != std::errc()) continue;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(parseNumber(text)), std::bit_cast<std::uint32_t>(expected)) << text;
        ASSERT_EQ(scanNumber(text).length, text.size()) << text;
    }
}

// writeNumber works out what a number reads back as while it writes it;
// that has to be what parsing its text gives, to the bit, in every form the
// plain text takes: fixed with and without decimals, the exponent form at
// both ends, zero of either sign, infinity and NaN, and at the roundings
// where seven digits carry into an eighth.
TEST(FormatShortcuts, ValueAsReadIsWhatParsingTheTextGives) {
    std::vector<float> values = edgeValues();
    const std::vector<float> more = randomValues(60000);
    values.insert(values.end(), more.begin(), more.end());
    for (const float value : {0.0f, -0.0f, INFINITY, -INFINITY, NAN, 9999999.0f, 10000000.0f, 0.1f, 1e-7f, 9.9999995e-8f,
                              1234567.5f, 0.00012345675f, 32767.0f, -32768.0f, 100000.0f, 12345678.0f})
        addWithNeighbours(values, value);
    for (const float magnitude : values) {
        for (const float value : {magnitude, -magnitude}) {
            char text[plainNumberLimit];
            float asRead = 12345;
            const std::string_view plain(text, static_cast<std::size_t>(writeNumber(text, value, asRead) - text));
            ASSERT_EQ(plain, formatNumber(value)) << std::hexfloat << value;
            const std::string_view written = plain.substr(plain.starts_with(' ') ? 1 : 0);
            ASSERT_EQ(std::bit_cast<std::uint32_t>(asRead), std::bit_cast<std::uint32_t>(parseNumber(written)))
                << std::hexfloat << value << " " << written;
        }
    }
}

}  // namespace
