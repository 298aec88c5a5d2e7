#include "articles/line_sort.h"

#include <algorithm>
#include <cstdint>

namespace {

std::string_view withoutLineEnd(std::string_view line) {
    if (line.ends_with("\r\n")) line.remove_suffix(2);
    return line;
}

struct Line {
    std::uint64_t prefix;  // the key's first 8 bytes, most significant first, 0 after its end
    std::string_view key;
    std::string_view whole;
};

std::uint64_t prefixOf(std::string_view key) {
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < 8; ++i)
        prefix = prefix << 8 | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
    return prefix;
}

// Byte order of the keys. Most lines differ in their first 8 bytes, so the
// prefix decides without touching the text; equal prefixes (a zero byte
// inside a key among them) fall back to the whole key.
bool before(const Line& a, const Line& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    return a.key < b.key;  // char_traits<char> compares as unsigned char
}

}  // namespace

void addLine(TextLines& lines, std::string_view line) {
    lines.text.append(line);
    lines.ends.push_back(lines.text.size());
}

std::string sortedText(const TextLines& lines) {
    std::vector<Line> order;
    order.reserve(lines.ends.size());
    std::size_t start = 0;
    for (const std::size_t end : lines.ends) {
        const std::string_view whole = std::string_view(lines.text).substr(start, end - start);
        const std::string_view key = withoutLineEnd(whole);
        order.push_back({prefixOf(key), key, whole});
        start = end;
    }
    std::stable_sort(order.begin(), order.end(), before);
    std::string sorted;
    sorted.reserve(lines.text.size());
    for (const Line& line : order) sorted.append(line.whole);
    return sorted;
}
