#pragma once
// How numbers become text and text becomes numbers, character for character
// as the DOS program printed and read them. Numbers are single precision.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The plain form: a sign position (blank or "-"), at most 7 significant
// digits, fixed or exponent notation. 12.5 gives " 12.5", 0.5 gives " .5".
std::string formatNumber(float value);

// A value through a digit mask such as "###.##": right-aligned, rounded half
// away from zero from the exact stored value, "%" in front when too wide.
std::string formatMasked(float value, std::string_view mask);

// The same texts written in place, for writers that build long texts out of
// many numbers: each writes at out, which has room for the limit, and returns
// the position after the text. The plain form has a sign position, at most 7
// digits and a point or an exponent; a masked field is the mask's width, an
// overflow adds at most "%", a sign and four digits, the exponent form takes
// at most 15 characters.
inline constexpr std::size_t plainNumberLimit = 14;
constexpr std::size_t maskedLimit(std::string_view mask) { return mask.size() + 15; }
char* writeNumber(char* out, float value);
char* writeMasked(char* out, float value, std::string_view mask);

// A mask's positions before and after its point, for writers that put many
// numbers through the same mask: found once, not for every number.
struct MaskShape {
    bool hasPoint;
    std::size_t before;    // positions before the point
    std::size_t decimals;  // positions after it
};
constexpr MaskShape maskShape(std::string_view mask) {
    for (std::size_t point = 0; point < mask.size(); ++point)
        if (mask[point] == '.') return {true, point, mask.size() - point - 1};
    return {false, mask.size(), 0};
}
// writeMasked with the shape of its mask.
char* writeMasked(char* out, float value, const MaskShape& shape);
// writeNumber, and in asRead the value that parseNumber reads from the text
// written, taken without the blank a positive number begins with (as a
// comma-separated line holds it). Worked out from the digits, without
// reading the text, for readers of many lines that would only parse again
// what was just formatted.
char* writeNumber(char* out, float value, float& asRead);

// formatNumber appended to out.
void appendNumber(std::string& out, float value);

// The same texts, always made from the value's whole exact decimal expansion.
// formatNumber and formatMasked take shortcuts that are exact only in the
// ranges where they are used; these are what the shortcuts are held to.
std::string formatNumberFromExpansion(float value);
std::string formatMaskedFromExpansion(float value, std::string_view mask);

struct ScannedNumber {
    float value = 0;
    std::size_t length = 0;  // characters of the text the number took, blanks inside included
    bool inRange = true;     // false when the number is too large for single precision
};

// Reads the number at the start of text: sign, digits, point, exponent (E or
// D); blanks, tabs, CR and LF are ignored wherever they stand. Reading stops
// at the first character that cannot continue the number.
ScannedNumber scanNumber(std::string_view text);

// What scanNumber reads from a text of a minus sign when negative, and of
// the at most seven digits of digits with decimals of them after a point.
float decimalValue(bool negative, std::uint64_t digits, std::size_t decimals);

// The number the beginning of text forms; 0 when there is none.
float parseNumber(std::string_view text);

// The nearest whole number; halves go to the even one (2.5 gives 2).
long toWholeNumber(float value);
