#include "articles/line_sort.h"

#include <algorithm>

namespace {

std::string_view withoutLineEnd(std::string_view line) {
    if (line.ends_with("\r\n")) line.remove_suffix(2);
    return line;
}

}  // namespace

void addLine(TextLines& lines, std::string_view line) {
    lines.text.append(line);
    lines.ends.push_back(lines.text.size());
}

std::string sortedText(const TextLines& lines) {
    struct Line {
        std::string_view key;
        std::string_view whole;
    };
    std::vector<Line> order;
    order.reserve(lines.ends.size());
    std::size_t start = 0;
    for (const std::size_t end : lines.ends) {
        const std::string_view whole = std::string_view(lines.text).substr(start, end - start);
        order.push_back({withoutLineEnd(whole), whole});
        start = end;
    }
    // char_traits<char> compares as unsigned char, so this is byte order.
    std::stable_sort(order.begin(), order.end(), [](const Line& a, const Line& b) { return a.key < b.key; });
    std::string sorted;
    sorted.reserve(lines.text.size());
    for (const Line& line : order) sorted.append(line.whole);
    return sorted;
}
