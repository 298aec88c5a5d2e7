#pragma once
// Windows-1252 and the DOS code page, byte for byte: values and packages of
// a part list come in as Windows-1252 and are stored in the DOS code page,
// and the finished lists go out as Windows-1252. Each table is written as
// the bytes it changes; every other byte stays itself. The tables are filled
// at compile time, so converting a byte is one look-up.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

using ByteMapping = std::array<unsigned char, 256>;

constexpr ByteMapping byteMapping(std::initializer_list<std::pair<unsigned char, unsigned char>> changes) {
    ByteMapping mapping{};
    for (std::size_t byte = 0; byte < mapping.size(); ++byte) mapping[byte] = static_cast<unsigned char>(byte);
    for (const auto& [from, to] : changes) mapping[from] = to;
    return mapping;
}

inline constexpr ByteMapping windowsToDos = byteMapping({
    {0xB5, 0xE6},  // µ
    {0xE4, 0x84},  // ä
    {0xF6, 0x94},  // ö
    {0xFC, 0x81},  // ü
    {0xC4, 0x8E},  // Ä
    {0xD6, 0x99},  // Ö
    {0xB0, 0xA7},  // ° (turned back into 0xB0 when the lists are finished)
    {0xDC, 0x9A},  // Ü
});

// The reverse of windowsToDos, and ß, which a part list brings in unchanged.
inline constexpr ByteMapping dosToWindows = byteMapping({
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

inline char mappedByte(const ByteMapping& mapping, char byte) {
    return static_cast<char>(mapping[static_cast<unsigned char>(byte)]);
}

// One byte of a part list in the DOS code page.
inline char ansiToOem(char windowsByte) { return mappedByte(windowsToDos, windowsByte); }

// One byte of a list in the Windows character set; every byte the table does
// not name (the form feed included) stays as it is.
inline char oemToAnsi(char dosByte) { return mappedByte(dosToWindows, dosByte); }

// A DOS text in the Windows character set, read line by line as a text file
// is read (up to a Ctrl-Z, without code 0): each line ending in CR LF,
// without '@'.
std::string ansiText(std::string_view dosText);

// How a DOS text converts to the Windows character set wherever it stands
// in a list. Same: it is its own Windows form. ByteForByte: each byte
// converts by itself, to a byte of the same kind (see assignWindowsBytes).
// Lines: it holds a byte below 32 (a line end, code 0, Ctrl-Z) or an '@',
// which only ansiText over whole lines converts. A text that converts byte
// for byte also moves a file's column by one per byte in both forms.
enum class Conversion { Same, ByteForByte, Lines };
Conversion conversionOf(std::string_view dosText);
// A text that converts byte for byte, in the Windows character set.
void assignWindowsBytes(std::string& windowsText, std::string_view dosText);
