#pragma once
// Sorting the lines of a text inside the program as DOS "sort" sorted them:
// ascending in plain byte order, which keeps "10" before "9", and stable, so
// equal lines keep their order. The print lists sort the lines of one
// article number this way.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A text of whole lines, with the end of each as it was added. A line keeps
// together even when a text inside it holds a CR or LF.
struct TextLines {
    std::string text;
    std::vector<std::size_t> ends;  // one past the last byte of each line
};

// line with its line end.
void addLine(TextLines& lines, std::string_view line);

// Line n (from 0) with its line end.
std::string_view lineAt(const TextLines& lines, std::size_t n);

// The numbers of the lines in ascending order of their text; the CR LF that
// ends a line is not compared, so a line that begins another comes before
// it. Bytes compare unsigned (umlauts after the ASCII letters).
std::vector<std::uint32_t> sortedOrder(const TextLines& lines);

// The lines in that order, as one text.
std::string sortedText(const TextLines& lines);
std::string sortedText(const TextLines& lines, const std::vector<std::uint32_t>& order);
