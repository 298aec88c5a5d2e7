#pragma once
// The texts of KiCad's files (UTF-8) in the code page the program works in.

#include <string>
#include <string_view>

// utf8 in CP437: the invisible characters U+200B to U+200F, U+2060 and
// U+FEFF removed, control characters (line ends, tabs) as blanks, then the
// blanks at both ends; U+03BC (Greek mu) as 'µ' and
// U+2126 (Ohm sign) as 'Ω'; a character CP437 lacks, or a byte that is no
// UTF-8, as '?', counted in replaced.
std::string designText(std::string_view utf8, int& replaced);

// The same for a message: replaced characters are not counted.
std::string shownText(std::string_view utf8);
