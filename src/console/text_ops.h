#pragma once
// Text operations on CP437 byte strings. Only the blank (code 32) counts as
// white space; only a to z have a case.

#include <cstddef>
#include <string>
#include <string_view>

// The text cut to width or filled with blanks on the right up to width.
std::string fitField(std::string_view text, std::size_t width);

enum class Trim { Left, Right, Both };
// The text without blanks (code 32 only) at the given end(s).
std::string trimBlanks(std::string_view text, Trim side = Trim::Both);
// The same as a view into text.
std::string_view trimmedView(std::string_view text, Trim side = Trim::Both);

// a-z become A-Z; everything else (umlauts, ß) stays.
std::string upperCase(std::string_view text);

// 1-based position of the first occurrence of part in text, 0 when absent.
// An empty text contains nothing; an empty part is found at 1 of any other text.
int findText(std::string_view text, std::string_view part);

// At most count characters from the left / right end of the text.
std::string leftText(std::string_view text, std::size_t count);
std::string rightText(std::string_view text, std::size_t count);
// At most count characters from the 1-based position start on (start 0
// counts as 1); empty when start lies beyond the text.
std::string middleText(std::string_view text, std::size_t start, std::size_t count = std::string_view::npos);
