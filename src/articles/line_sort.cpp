#include "articles/line_sort.h"

#include <algorithm>
#include <cstdint>

namespace {

// A line in the order being sorted: its number and its key's first 8 bytes,
// most significant first, 0 after the key's end. Kept small, so that the
// sort moves 16 bytes per line and reads no text while the prefixes differ.
struct Entry {
    std::uint64_t prefix;
    std::uint32_t line;
};

std::uint64_t prefixOf(std::string_view key) {
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < 8; ++i)
        prefix = prefix << 8 | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
    return prefix;
}

struct Lines {
    const TextLines& lines;

    std::string_view whole(std::uint32_t n) const {
        const std::size_t start = n == 0 ? 0 : lines.ends[n - 1];
        return std::string_view(lines.text).substr(start, lines.ends[n] - start);
    }
    std::string_view key(std::uint32_t n) const {
        std::string_view line = whole(n);
        if (line.ends_with("\r\n")) line.remove_suffix(2);
        return line;
    }
    // Byte order of the keys. Equal prefixes (a zero byte inside a key
    // among them) fall back to the whole key.
    bool before(const Entry& a, const Entry& b) const {
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        return key(a.line) < key(b.line);  // char_traits<char> compares as unsigned char
    }
};

}  // namespace

void addLine(TextLines& lines, std::string_view line) {
    lines.text.append(line);
    lines.ends.push_back(lines.text.size());
}

std::string sortedText(const TextLines& lines) {
    const Lines text{lines};
    std::vector<Entry> order(lines.ends.size());
    for (std::uint32_t n = 0; n < order.size(); ++n) order[n] = {prefixOf(text.key(n)), n};
    std::stable_sort(order.begin(), order.end(), [&](const Entry& a, const Entry& b) { return text.before(a, b); });
    std::string sorted;
    sorted.reserve(lines.text.size());
    for (const Entry& entry : order) sorted.append(text.whole(entry.line));
    return sorted;
}
