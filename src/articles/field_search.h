#pragma once
// Tests on the stored fields of article records that scans over whole files
// make for every record, on the bytes in place. They are defined here so
// that they compile into the loops of the scans.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace fieldSearch {

inline constexpr std::uint64_t lowBits = 0x0101010101010101ull;
inline constexpr std::uint64_t sevenBits = 0x7F7F7F7F7F7F7F7Full;
inline constexpr std::uint64_t blanks = lowBits * ' ';

inline std::uint64_t load(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// The high bit of every byte of word that is 0, and of no other byte.
inline std::uint64_t zeroBytes(std::uint64_t word) { return ~(((word & sevenBits) + sevenBits) | word | sevenBits); }

// A candidate mostly fails on its second character; a loop sees that sooner
// than a call.
inline bool sameBytes(const char* bytes, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (bytes[i] != text[i]) return false;
    return true;
}

}  // namespace fieldSearch

// Whether text occurs in the width bytes at field, as findText(field, text)
// > 0 says (an empty text is found in any field). Reads up to 7 bytes past
// the field, which must be readable: the rest of the record.
//
// Eight starting positions at a time: a position is a candidate when the
// text's first and last characters stand where they must, and only
// candidates are compared whole. Most positions of most fields are ruled out
// by two loads and a few operations, where a search for the first character
// would stop at every frequent one.
inline bool fieldHolds(const char* field, std::size_t width, std::string_view text) {
    static_assert(std::endian::native == std::endian::little, "candidates are counted from the low byte");
    using namespace fieldSearch;
    if (text.size() > width) return false;
    if (text.empty()) return true;
    const std::size_t lastStart = width - text.size();
    const std::uint64_t first = lowBits * static_cast<unsigned char>(text.front());
    const std::uint64_t last = lowBits * static_cast<unsigned char>(text.back());
    for (std::size_t block = 0; block <= lastStart; block += 8) {
        std::uint64_t candidates =
            zeroBytes(load(field + block) ^ first) & zeroBytes(load(field + block + text.size() - 1) ^ last);
        if (lastStart - block < 7) candidates &= (std::uint64_t{1} << (8 * (lastStart - block + 1))) - 1;
        while (candidates != 0) {
            const std::size_t start = block + static_cast<std::size_t>(std::countr_zero(candidates)) / 8;
            if (sameBytes(field + start, text)) return true;
            candidates &= candidates - 1;
        }
    }
    return false;
}

// Whether the field without the blanks at both of its ends is text.
//
// Most fields start with a character other than a blank, and seldom with
// the text's first one, so one comparison rules them out; most fields that
// start with a blank are blank throughout, which two loads tell.
inline bool fieldIs(const char* field, std::size_t width, std::string_view text) {
    using namespace fieldSearch;
    std::size_t begin = 0;
    if (field[0] == ' ') {
        if (width >= 8 && load(field) == blanks && load(field + width - 8) == blanks) return text.empty();
        while (begin < width && field[begin] == ' ') ++begin;
    }
    if (begin == width) return text.empty();
    if (text.empty() || field[begin] != text[0] || text.size() > width - begin) return false;
    if (!sameBytes(field + begin, text)) return false;
    for (std::size_t rest = begin + text.size(); rest < width; ++rest)
        if (field[rest] != ' ') return false;
    return true;
}
