#pragma once
// How numbers become text and text becomes numbers, character for character
// as the DOS program printed and read them. Numbers are single precision.

#include <cstddef>
#include <string>
#include <string_view>

// The plain form: a sign position (blank or "-"), at most 7 significant
// digits, fixed or exponent notation. 12.5 gives " 12.5", 0.5 gives " .5".
std::string formatNumber(float value);

// A value through a digit mask such as "###.##": right-aligned, rounded half
// away from zero from the exact stored value, "%" in front when too wide.
std::string formatMasked(float value, std::string_view mask);

struct ScannedNumber {
    float value = 0;
    std::size_t length = 0;  // characters of the text the number took, blanks inside included
    bool inRange = true;     // false when the number is too large for single precision
};

// Reads the number at the start of text: sign, digits, point, exponent (E or
// D); blanks, tabs, CR and LF are ignored wherever they stand. Reading stops
// at the first character that cannot continue the number.
ScannedNumber scanNumber(std::string_view text);

// The number the beginning of text forms; 0 when there is none.
float parseNumber(std::string_view text);

// The nearest whole number; halves go to the even one (2.5 gives 2).
long toWholeNumber(float value);
