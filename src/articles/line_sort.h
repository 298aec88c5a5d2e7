#pragma once
// Sorting the lines of a text inside the program, the work DOS "sort" did
// for the print lists: ascending in plain byte order, which keeps "10"
// before "9", and stable, so equal lines keep their order.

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

// Lines taken in sorted order are scattered over a text far larger than the
// cache, and each would be waited for. Asked for this many lines ahead of
// its turn, a line is there when it comes.
inline constexpr std::size_t linesAhead = 16;
void prefetchLine(const TextLines& lines, std::size_t n);
// For the line at position i of order: the line linesAhead positions later,
// and the end entries that find it twice as far ahead, so that finding it
// does not wait either.
void prefetchAhead(const TextLines& lines, const std::vector<std::uint32_t>& order, std::size_t i);

// The numbers of the lines in ascending order of their text; the CR LF that
// ends a line is not compared, so a line that begins another comes before
// it. Bytes compare unsigned (umlauts after the ASCII letters).
std::vector<std::uint32_t> sortedOrder(const TextLines& lines);

// The lines in that order, as one text.
std::string sortedText(const TextLines& lines);
std::string sortedText(const TextLines& lines, const std::vector<std::uint32_t>& order);
