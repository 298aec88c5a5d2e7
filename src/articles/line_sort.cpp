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

    std::string_view key(std::uint32_t n) const {
        std::string_view line = lineAt(lines, n);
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

std::string_view lineAt(const TextLines& lines, std::size_t n) {
    const std::size_t start = n == 0 ? 0 : lines.ends[n - 1];
    return std::string_view(lines.text).substr(start, lines.ends[n] - start);
}

std::vector<std::uint32_t> sortedOrder(const TextLines& lines) {
    const Lines text{lines};
    std::vector<Entry> entries(lines.ends.size());
    for (std::uint32_t n = 0; n < entries.size(); ++n) entries[n] = {prefixOf(text.key(n)), n};
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) { return text.before(a, b); });
    std::vector<std::uint32_t> order(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) order[i] = entries[i].line;
    return order;
}

std::string sortedText(const TextLines& lines) { return sortedText(lines, sortedOrder(lines)); }

std::string sortedText(const TextLines& lines, const std::vector<std::uint32_t>& order) {
    std::string sorted;
    sorted.reserve(lines.text.size());
    for (const std::uint32_t n : order) sorted.append(lineAt(lines, n));
    return sorted;
}
