/*
 * Cuts, pads, trims and searches byte strings. Positions are 1-based with 0 for not found, and
 * counts beyond the end are cut to what is there.
 */
#include "console/text_ops.h"

#include <algorithm>

std::string fitField(std::string_view text, std::size_t width) {
    std::string field(text.substr(0, width));
    field.resize(width, ' ');
    return field;
}

std::string trimBlanks(std::string_view text, Trim side) { return std::string(trimmedView(text, side)); }

// The result points into the caller's text and is valid only as long as that text; trimBlanks
// makes the copy.
std::string_view trimmedView(std::string_view text, Trim side) {
    if (side != Trim::Right) {
        const std::size_t first = text.find_first_not_of(' ');
        text.remove_prefix(first == std::string_view::npos ? text.size() : first);
    }
    if (side != Trim::Left) {
        const std::size_t last = text.find_last_not_of(' ');
        text = text.substr(0, last == std::string_view::npos ? 0 : last + 1);
    }
    return text;
}

std::string upperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

int findText(std::string_view text, std::string_view part) {
    // Needed because find() reports an empty part at index 0 even in an empty text, which would
    // give 1.
    if (text.empty()) return 0;
    const std::size_t found = text.find(part);
    return found == std::string_view::npos ? 0 : static_cast<int>(found) + 1;
}

std::string leftText(std::string_view text, std::size_t count) { return std::string(text.substr(0, count)); }

std::string rightText(std::string_view text, std::size_t count) {
    return std::string(text.substr(text.size() - std::min(count, text.size())));
}

std::string middleText(std::string_view text, std::size_t start, std::size_t count) {
    const std::size_t from = start == 0 ? 0 : start - 1;
    // substr() throws for a start beyond the end. With ABCDE, start 2 and count 3, from is 1 and
    // the result BCD.
    if (from >= text.size()) return {};
    return std::string(text.substr(from, count));
}
