#include "exchange/article_columns.h"

#include <bit>
#include <cstdint>

namespace {

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

std::uint32_t littleEndian(const char* in, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= std::uint32_t{static_cast<unsigned char>(in[i])} << (8 * i);
    return value;
}

void putLittleEndian(char* out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::optional<std::size_t> columnNamed(std::string_view header) {
    while (!header.empty() && header.front() == ' ') header.remove_prefix(1);
    while (!header.empty() && header.back() == ' ') header.remove_suffix(1);
    for (std::size_t i = 0; i < articleColumns.size(); ++i)
        if (sameName(header, articleColumns[i].name)) return i;
    return std::nullopt;
}

float storedSingle(const char* record, const ArticleColumn& column) {
    return std::bit_cast<float>(littleEndian(record + column.offset, 4));
}

std::int16_t storedInt16(const char* record) {
    return static_cast<std::int16_t>(littleEndian(record + articleColumns[21].offset, 2));
}

void putSingle(char* record, const ArticleColumn& column, float value) {
    putLittleEndian(record + column.offset, std::bit_cast<std::uint32_t>(value), 4);
}

void putInt16(char* record, std::int16_t value) {
    putLittleEndian(record + articleColumns[21].offset, static_cast<std::uint16_t>(value), 2);
}
