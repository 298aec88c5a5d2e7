#pragma once
// Windows-1252 and the DOS code page, byte for byte: values and packages of
// a part list come in as Windows-1252 and are stored in the DOS code page,
// and the finished lists go out as Windows-1252. The tables are filled at
// compile time, so converting a byte is one look-up.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/codepage.h"

using ByteMapping = std::array<unsigned char, 256>;

constexpr ByteMapping byteMapping(std::initializer_list<std::pair<unsigned char, unsigned char>> changes) {
    ByteMapping mapping{};
    for (std::size_t byte = 0; byte < mapping.size(); ++byte) mapping[byte] = static_cast<unsigned char>(byte);
    for (const auto& [from, to] : changes) mapping[from] = to;
    return mapping;
}

namespace cp1252 {

// Unicode code point of the Windows-1252 bytes 0x80 to 0x9F; 0 for the five
// it leaves undefined. From 0xA0 on the byte is the code point (Latin-1).
inline constexpr std::array<char32_t, 32> fromCodes80 = {
    U'\u20AC', 0,         U'\u201A', U'\u0192', U'\u201E', U'\u2026', U'\u2020', U'\u2021',
    U'\u02C6', U'\u2030', U'\u0160', U'\u2039', U'\u0152', 0,         U'\u017D', 0,
    0,         U'\u2018', U'\u2019', U'\u201C', U'\u201D', U'\u2022', U'\u2013', U'\u2014',
    U'\u02DC', U'\u2122', U'\u0161', U'\u203A', U'\u0153', 0,         U'\u017E', U'\u0178',
};

constexpr char32_t toUnicode(std::size_t byte) { return byte >= 0x80 && byte < 0xA0 ? fromCodes80[byte - 0x80] : byte; }

// The byte from 0x80 on that shows a code point from U+0080 on; none for
// characters Windows-1252 lacks.
constexpr std::optional<unsigned char> fromUnicode(char32_t codePoint) {
    for (std::size_t byte = 0x80; byte < 0x100; ++byte)
        if (toUnicode(byte) == codePoint) return static_cast<unsigned char>(byte);
    return std::nullopt;
}

}  // namespace cp1252

namespace code_page_detail {

// The conversions the part-list reader and the finishing step have always
// made. They come first and stay as they are: ° is 0xA7 in stored files.
inline constexpr ByteMapping ownWindowsToDos = byteMapping({
    {0xB5, 0xE6},  // µ
    {0xE4, 0x84},  // ä
    {0xF6, 0x94},  // ö
    {0xFC, 0x81},  // ü
    {0xC4, 0x8E},  // Ä
    {0xD6, 0x99},  // Ö
    {0xB0, 0xA7},  // ° (turned back into 0xB0 when the lists are finished)
    {0xDC, 0x9A},  // Ü
});

// The reverse of ownWindowsToDos, and ß.
inline constexpr ByteMapping ownDosToWindows = byteMapping({
    {0xE6, 0xB5},  // µ
    {0x84, 0xE4},  // ä
    {0x94, 0xF6},  // ö
    {0x81, 0xFC},  // ü
    {0x8E, 0xC4},  // Ä
    {0x99, 0xD6},  // Ö
    {0xA7, 0xB0},  // ° as the part-list reader stored it
    {0x9A, 0xDC},  // Ü
    {0xE1, 0xDF},  // ß
});

}  // namespace code_page_detail

// A list on its way out: each DOS byte to the Windows byte of the same
// character. Ω, which Windows-1252 lacks, is written as R, the way resistor
// values are written (330R, 4R7); every other byte without a counterpart
// stays as it is.
inline constexpr ByteMapping dosToWindows = [] {
    using namespace code_page_detail;
    ByteMapping mapping = ownDosToWindows;
    for (std::size_t byte = 0x80; byte < 0x100; ++byte) {
        if (ownDosToWindows[byte] != byte) continue;
        if (const auto windows = cp1252::fromUnicode(cp437::toUnicode[byte])) mapping[byte] = *windows;
    }
    mapping[0xEA] = 'R';  // Ω
    return mapping;
}();

// A part list on its way in: each Windows byte to the DOS byte of the same
// character, where that byte goes out again as the same Windows byte. So º
// (0xBA) stays as it is: its DOS byte 0xA7 stands for ° in stored files.
inline constexpr ByteMapping windowsToDos = [] {
    using namespace code_page_detail;
    ByteMapping mapping = ownWindowsToDos;
    for (std::size_t byte = 0x80; byte < 0x100; ++byte) {
        const char32_t codePoint = cp1252::toUnicode(byte);
        if (ownWindowsToDos[byte] != byte || codePoint == 0) continue;
        const std::optional<char> dos = cp437::fromUnicode(codePoint);
        if (dos && dosToWindows[static_cast<unsigned char>(*dos)] == byte) mapping[byte] = static_cast<unsigned char>(*dos);
    }
    return mapping;
}();

inline char mappedByte(const ByteMapping& mapping, char byte) {
    return static_cast<char>(mapping[static_cast<unsigned char>(byte)]);
}

// One byte of a part list in the DOS code page.
inline char ansiToOem(char windowsByte) { return mappedByte(windowsToDos, windowsByte); }

// One byte of a list in the Windows character set; a control byte (the form
// feed included) stays as it is.
inline char oemToAnsi(char dosByte) { return mappedByte(dosToWindows, dosByte); }

// A list of the program in the Windows character set, read line by line as
// a text file is read but whole, a Ctrl-Z included, and without code 0: each
// line ending in CR LF, without '@'.
std::string ansiText(std::string_view dosText);

// How a DOS text converts to the Windows character set wherever it stands
// in a list. Same: it is its own Windows form. ByteForByte: each byte
// converts by itself, to a byte of the same kind (see assignWindowsBytes).
// Lines: it holds a byte below 32 (line ends and code 0 among them) or an '@',
// which only ansiText over whole lines converts. A text that converts byte
// for byte also moves a file's column by one per byte in both forms.
enum class Conversion { Same, ByteForByte, Lines };
Conversion conversionOf(std::string_view dosText);
// A text that converts byte for byte, in the Windows character set.
void assignWindowsBytes(std::string& windowsText, std::string_view dosText);
// The same in one pass, for writers of many texts: the Windows form of a
// text that converts byte for byte or is its own, written at out (room for
// its size); false when it holds a byte below 32 or an '@' (what out holds
// is then of no use).
bool putWindowsBytes(char* out, std::string_view dosText);
