#include "kicad/design_text.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "platform/codepage.h"

namespace {

using CodeByte = std::pair<char32_t, char>;

// The upper half of CP437 by code point, for a lookup that does not walk
// the table for every character.
constexpr std::array<CodeByte, 128> upperHalfByCodePoint() {
    std::array<CodeByte, 128> table{};
    for (std::size_t byte = 0x80; byte < 0x100; ++byte)
        table[byte - 0x80] = {cp437::toUnicode[byte], static_cast<char>(byte)};
    std::sort(table.begin(), table.end());
    return table;
}
constexpr std::array<CodeByte, 128> byCodePoint = upperHalfByCodePoint();

bool invisible(char32_t c) { return (c >= 0x200B && c <= 0x200F) || c == 0x2060 || c == 0xFEFF; }

std::optional<char> dosByte(char32_t c) {
    if (c < 0x80) return static_cast<char>(c);
    if (c == 0x03BC) c = 0x00B5;  // Greek mu as the micro sign
    if (c == 0x2126) c = 0x03A9;  // Ohm sign as Greek Omega
    const auto found = std::lower_bound(byCodePoint.begin(), byCodePoint.end(), CodeByte{c, '\0'},
                                        [](const CodeByte& a, const CodeByte& b) { return a.first < b.first; });
    if (found == byCodePoint.end() || found->first != c) return std::nullopt;
    return found->second;
}

}  // namespace

std::string designText(std::string_view utf8, int& replaced) {
    std::string text;
    text.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[pos]);
        if (lead < 0x80) {
            // A line end or tab inside a quoted CSV field or an XML text would
            // break the lines of the lists.
            text += lead < 0x20 || lead == 0x7F ? ' ' : static_cast<char>(lead);
            ++pos;
            continue;
        }
        const char32_t c = cp437::decodeUtf8(utf8, pos);
        if (invisible(c)) continue;
        // A byte that is no UTF-8 decodes as U+FFFD, which CP437 lacks too.
        const std::optional<char> byte = dosByte(c);
        if (!byte) ++replaced;
        text += byte.value_or('?');
    }
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string shownText(std::string_view utf8) {
    int ignored = 0;
    return designText(utf8, ignored);
}
