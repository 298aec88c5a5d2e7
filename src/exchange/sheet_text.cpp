#include "exchange/sheet_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/codepage.h"
#include "platform/windows_codepage.h"

namespace {

constexpr char32_t nulSymbol = U'\u2400';

constexpr bool keptAsItself(unsigned char byte) {
    return byte == '\t' || byte == '\n' || byte == '\r' || (byte >= 0x20 && byte < 0x7F);
}

constexpr char32_t cellCharacter(unsigned char byte) {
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

std::string_view withoutPadding(std::string_view stored) {
    // Most of a field is its padding: eight bytes at a time, and the blanks
    // at the end of the last eight counted at once.
    constexpr std::uint64_t eightBlanks = 0x2020202020202020u;
    std::size_t end = stored.size();
    for (; end >= 8; end -= 8) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, stored.data() + end - 8, 8);
        const std::uint64_t notBlank = eight ^ eightBlanks;  // a zero byte for each blank
        if (notBlank == 0) continue;
        // The last bytes in memory are the highest of a little-endian word.
        const int blanks = std::endian::native == std::endian::little ? std::countl_zero(notBlank) : std::countr_zero(notBlank);
        return stored.substr(0, end - static_cast<std::size_t>(blanks / 8));
    }
    while (end > 0 && stored[end - 1] == ' ') --end;
    return stored.substr(0, end);
}

// The UTF-8 of one byte, at most three (every CP437 character lies below
// U+10000).
struct CellCharacter {
    char bytes[4];
    std::size_t size;
};

constexpr CellCharacter cellCharacterUtf8(unsigned char byte) {
    const char32_t codePoint = cellCharacter(byte);
    if (codePoint < 0x80) return {{static_cast<char>(codePoint)}, 1};
    if (codePoint < 0x800)
        return {{static_cast<char>(0xC0 | (codePoint >> 6)), static_cast<char>(0x80 | (codePoint & 0x3F))}, 2};
    return {{static_cast<char>(0xE0 | (codePoint >> 12)), static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)),
             static_cast<char>(0x80 | (codePoint & 0x3F))},
            3};
}

constexpr std::array<CellCharacter, 256> cellCharacterTable = [] {
    std::array<CellCharacter, 256> characters{};
    for (unsigned byte = 0; byte < 256; ++byte) characters[byte] = cellCharacterUtf8(static_cast<unsigned char>(byte));
    return characters;
}();

constexpr const std::array<CellCharacter, 256>& cellCharacters() { return cellCharacterTable; }

// The bytes that stand for themselves in a cell and need no quote doubled:
// plain ASCII, '"' and the control bytes left out.
constexpr std::array<bool, 256> plainBytes = [] {
    std::array<bool, 256> plain{};
    for (unsigned byte = 0x20; byte < 0x7F; ++byte) plain[byte] = byte != '"';
    return plain;
}();

}  // namespace

// Whether eight bytes are all plain (see plainBytes): none below a blank,
// none from DEL up, no quote.
constexpr bool allPlain(std::uint64_t eight) {
    constexpr std::uint64_t ones = 0x0101010101010101u, highBits = 0x8080808080808080u;
    const std::uint64_t quotes = eight ^ (ones * '"');
    const std::uint64_t belowBlank = (eight - ones * 0x20) & ~eight;
    const std::uint64_t fromDelete = (eight + ones * (0x80 - 0x7F)) | eight;
    const std::uint64_t quote = (quotes - ones) & ~quotes;
    return ((belowBlank | fromDelete | quote) & highBits) == 0;
}

char* writeCellText(char* at, std::string_view stored, bool doubleQuotes) {
    const auto& characters = cellCharacters();
    stored = withoutPadding(stored);
    const char* c = stored.data();
    const char* const end = c + stored.size();
    while (c != end) {
        // Plain ASCII is copied eight bytes at a time, then a byte at a time.
        std::uint64_t eight = 0;
        if (end - c >= 8 && (std::memcpy(&eight, c, 8), allPlain(eight))) {
            std::memcpy(at, &eight, 8);
            at += 8;
            c += 8;
            continue;
        }
        const auto byte = static_cast<unsigned char>(*c++);
        if (plainBytes[byte]) {
            *at++ = static_cast<char>(byte);
        } else if (byte == '"') {
            if (doubleQuotes) *at++ = '"';
            *at++ = '"';
        } else {
            std::memcpy(at, characters[byte].bytes, 3);
            at += characters[byte].size;
        }
    }
    return at;
}

void appendCellText(std::string& out, std::string_view stored, bool doubleQuotes) {
    const std::size_t start = out.size();
    out.resize(start + cellTextLimit(stored.size()));
    char* const end = writeCellText(out.data() + start, stored, doubleQuotes);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

std::string cellText(std::string_view stored) {
    std::string cell;
    cell.reserve(stored.size());
    appendCellText(cell, stored, false);
    return cell;
}

bool isCellTextOf(std::string_view cell, std::string_view stored) {
    // Blanks at the end of a field are its padding, never part of its cell.
    if (!cell.empty() && cell.back() == ' ') return false;
    const auto& characters = cellCharacters();
    const char* at = cell.data();
    const char* const end = at + cell.size();
    std::size_t i = 0;
    for (; i < stored.size() && at != end; ++i) {
        const auto byte = static_cast<unsigned char>(stored[i]);
        if (byte >= 0x20 && byte < 0x7F) {
            if (*at++ != stored[i]) return false;
            continue;
        }
        const CellCharacter& character = characters[byte];
        if (static_cast<std::size_t>(end - at) < character.size || std::memcmp(at, character.bytes, character.size) != 0) return false;
        at += character.size;
    }
    return at == end && std::all_of(stored.begin() + static_cast<std::ptrdiff_t>(i), stored.end(), [](char c) { return c == ' '; });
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
        // Plain ASCII eight bytes at a time.
        std::uint64_t eight = 0;
        if (pos + 8 <= bytes.size() && (std::memcpy(&eight, bytes.data() + pos, 8), (eight & 0x8080808080808080u) == 0)) {
            pos += 8;
            continue;
        }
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
        const char32_t codePoint = cp1252::toUnicode(byte);
        cp437::appendUtf8(text, codePoint != 0 || byte == 0 ? codePoint : char32_t{byte});
    }
    return text;
}
