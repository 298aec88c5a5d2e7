#include "exchange/sheet_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "console/text_ops.h"

namespace {

std::string_view withoutBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool sameWord(std::string_view text, std::string_view word) { return upperCase(text) == upperCase(word); }

std::optional<float> wordValue(std::string_view text) {
    if (sameWord(text, notANumberWord)) return std::nanf("");
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (sameWord(text, infinityWord) || sameWord(text, "infinity")) return negative ? -INFINITY : INFINITY;
    return std::nullopt;
}

// A plain decimal ("-12", "0,082") of at most nine digits, their value at
// most 2^24: the digits and the power of ten are both exact singles, so one
// division rounds it as from_chars would. None for every other form.
std::optional<float> plainDecimal(std::string_view text) {
    constexpr float powersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f};
    const bool negative = text.front() == '-';
    std::uint32_t digits = 0;
    int count = 0, after = -1;  // after: the digits behind the mark, -1 before it
    for (std::size_t i = negative ? 1 : 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (++count > 9) return std::nullopt;
            digits = digits * 10 + static_cast<std::uint32_t>(c - '0');
            if (after >= 0) ++after;
        } else if ((c == ',' || c == '.') && after < 0 && count > 0) {
            after = 0;
        } else {
            return std::nullopt;
        }
    }
    if (count == 0 || after == 0 || digits > (1u << 24)) return std::nullopt;
    const float value = static_cast<float>(digits) / powersOfTen[std::max(after, 0)];
    return negative ? -value : value;
}

// A number below 2^14 with one to three places behind the mark, as its
// shortest decimal. Below 2^14 a single's spacing is finer than a
// thousandth, so the nearest thousandth is the only decimal of up to three
// places that can read back to it; when it does, it is written without its
// zeros at the end, the same number, and it is never longer than the
// exponent form. None for other numbers.
char* writeFewPlaces(char* at, float value, char decimalMark) {
    const float size = std::fabs(value);
    if (!(size < 16384.0f) || value == 0) return nullptr;
    // Exact in a double (24 bits of the single, ten of 1000), and the half added.
    auto digits = static_cast<std::uint32_t>(static_cast<double>(size) * 1000.0 + 0.5);
    // Read back as readNumberText reads a plain decimal.
    if (static_cast<float>(digits) / 1000.0f != size) return nullptr;
    int places = 3;
    std::uint32_t unit = 1000;
    for (; places > 1 && digits % 10 == 0; --places, unit /= 10) digits /= 10;
    if (value < 0) *at++ = '-';
    char* const mark = std::to_chars(at, at + 8, digits / unit).ptr;
    *mark = decimalMark;
    std::uint32_t rest = digits % unit;
    for (int place = places; place >= 1; --place, rest /= 10) mark[place] = static_cast<char>('0' + rest % 10);
    return mark + places + 1;
}

}  // namespace

char* writeNumberText(char* at, float value, char decimalMark) {
    if (std::isnan(value)) return std::copy(notANumberWord.begin(), notANumberWord.end(), at);
    if (std::isinf(value)) {
        if (value < 0) *at++ = '-';
        return std::copy(infinityWord.begin(), infinityWord.end(), at);
    }
    // A whole number of up to five digits is its shortest form itself (with
    // six, 1e+05 is shorter); to_chars writes an int faster than a float.
    // An int has no -0.
    const bool negativeZero = value == 0 && std::signbit(value);
    if (value > -1e5f && value < 1e5f && static_cast<float>(static_cast<int>(value)) == value && !negativeZero)
        return std::to_chars(at, at + numberTextLimit, static_cast<int>(value)).ptr;
    if (char* const end = writeFewPlaces(at, value, decimalMark)) return end;
    char* const end = std::to_chars(at, at + numberTextLimit, value).ptr;
    std::replace(at, end, '.', decimalMark);
    return end;
}

std::string numberText(float value, char decimalMark) {
    char text[numberTextLimit];
    return std::string(text, writeNumberText(text, value, decimalMark));
}

bool isCellNumber(float value) { return std::isfinite(value); }

double cellNumber(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    double result = 0;
    std::from_chars(text, end, result);
    return result;
}

std::optional<float> readNumberText(std::string_view text) {
    text = withoutBlanks(text);
    if (text.empty()) return std::nullopt;
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (letter(text.back())) return wordValue(text);
    if (const std::optional<float> plain = plainDecimal(text)) return plain;
    char digits[64];
    if (text.size() >= sizeof digits) return std::nullopt;
    std::size_t length = 0;
    bool markSeen = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+' && i == 0) continue;
        if (c == ',' || c == '.') {
            if (markSeen) return std::nullopt;
            markSeen = true;
            c = '.';
        }
        digits[length++] = c;
    }
    float value = 0;
    const auto [end, error] = std::from_chars(digits, digits + length, value);
    if (error != std::errc() || end != digits + length || length == 0) return std::nullopt;
    // Words and hexadecimal forms belong to from_chars, not to a spreadsheet.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}
