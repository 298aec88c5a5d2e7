#include "articles/field_search.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "console/text_ops.h"

namespace {

constexpr std::uint64_t lowBits = 0x0101010101010101ull;
constexpr std::uint64_t sevenBits = 0x7F7F7F7F7F7F7F7Full;

std::uint64_t load(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// The high bit of every byte of word that is 0, and of no other byte.
std::uint64_t zeroBytes(std::uint64_t word) { return ~(((word & sevenBits) + sevenBits) | word | sevenBits); }

// A candidate mostly fails on its second character; a loop sees that sooner
// than a call.
bool sameBytes(const char* bytes, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (bytes[i] != text[i]) return false;
    return true;
}

}  // namespace

// Eight starting positions at a time: a position is a candidate when the
// text's first and last characters stand where they must, and only
// candidates are compared whole. Most positions of most fields are ruled out
// by two loads and a few operations, where a search for the first character
// would stop at every frequent one.
bool fieldHolds(const char* field, std::size_t width, std::string_view text) {
    if constexpr (std::endian::native != std::endian::little) {
        return text.empty() || findText(std::string_view(field, width), text) > 0;
    } else {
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
}

// Most fields start with a character other than a blank, and seldom with
// the text's first one, so one comparison rules them out; most fields that
// start with a blank are blank throughout, which two loads tell.
bool fieldIs(const char* field, std::size_t width, std::string_view text) {
    std::size_t begin = 0;
    if (field[0] == ' ') {
        constexpr std::uint64_t blanks = lowBits * ' ';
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
