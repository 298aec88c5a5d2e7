#include "exchange/sheet_text.h"

#include <array>

#include "console/codepage.h"

namespace {

constexpr char32_t nulSymbol = U'\u2400';

bool keptAsItself(unsigned char byte) { return byte == '\t' || byte == '\n' || byte == '\r' || (byte >= 0x20 && byte < 0x7F); }

char32_t cellCharacter(unsigned char byte) {
    if (keptAsItself(byte)) return byte;
    if (byte == 0) return nulSymbol;
    return cp437::toUnicode[byte];
}

// The reverse of cellCharacter, for every code point that has a byte.
std::optional<char> storedByte(char32_t codePoint) {
    // A control byte that comes as itself is taken as itself too.
    if (codePoint < 0x80) return static_cast<char>(codePoint);
    if (codePoint == nulSymbol) return '\0';
    for (unsigned byte = 1; byte < 0x20; ++byte)
        if (cp437::toUnicode[byte] == codePoint) return static_cast<char>(byte);
    if (codePoint == cp437::toUnicode[0x7F]) return '\x7F';
    return cp437::fromUnicode(codePoint);
}

constexpr std::array<char32_t, 32> windowsC1 = {
    U'\u20AC', 0x81,      U'\u201A', U'\u0192', U'\u201E', U'\u2026', U'\u2020', U'\u2021',
    U'\u02C6', U'\u2030', U'\u0160', U'\u2039', U'\u0152', 0x8D,      U'\u017D', 0x8F,
    0x90,      U'\u2018', U'\u2019', U'\u201C', U'\u201D', U'\u2022', U'\u2013', U'\u2014',
    U'\u02DC', U'\u2122', U'\u0161', U'\u203A', U'\u0153', 0x9D,      U'\u017E', U'\u0178',
};

}  // namespace

std::string cellText(std::string_view stored) {
    std::size_t end = stored.size();
    while (end > 0 && stored[end - 1] == ' ') --end;
    std::string cell;
    cell.reserve(end + end / 2);
    for (std::size_t i = 0; i < end; ++i) cp437::appendUtf8(cell, cellCharacter(static_cast<unsigned char>(stored[i])));
    return cell;
}

std::optional<std::string> storedText(std::string_view cell) {
    if (!isUtf8(cell)) return std::nullopt;
    std::string stored;
    stored.reserve(cell.size());
    for (std::size_t pos = 0; pos < cell.size();) {
        const std::optional<char> byte = storedByte(cp437::decodeUtf8(cell, pos));
        if (!byte) return std::nullopt;
        stored += *byte;
    }
    return stored;
}

bool isUtf8(std::string_view bytes) {
    for (std::size_t pos = 0; pos < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[pos]);
        if (lead < 0x80) {
            ++pos;
            continue;
        }
        const int extra = lead >= 0xC2 && lead < 0xE0 ? 1 : lead >= 0xE0 && lead < 0xF0 ? 2 : lead >= 0xF0 && lead < 0xF5 ? 3 : -1;
        if (extra < 0 || pos + static_cast<std::size_t>(extra) >= bytes.size()) return false;
        char32_t codePoint = lead & (0x3F >> extra);
        for (int i = 1; i <= extra; ++i) {
            const auto next = static_cast<unsigned char>(bytes[pos + static_cast<std::size_t>(i)]);
            if ((next & 0xC0) != 0x80) return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and code points beyond Unicode are no UTF-8.
        constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        if (codePoint < smallest[extra] || (codePoint >= 0xD800 && codePoint < 0xE000) || codePoint > 0x10FFFF) return false;
        pos += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

std::string windows1252ToUtf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 4);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        cp437::appendUtf8(text, byte >= 0x80 && byte < 0xA0 ? windowsC1[byte - 0x80] : char32_t{byte});
    }
    return text;
}
