#pragma once
// Numbers between the article file (IEEE singles) and a spreadsheet: the
// shortest decimal that reads back to the same single (0.082, not
// 0.0820000023841858), and the words for infinity and NaN, which a number
// cell cannot hold.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::string_view notANumberWord = "NaN";
inline constexpr std::string_view infinityWord = "inf";

// The shortest decimal of value with decimalMark ('.' or ','), or its word.
std::string numberText(float value, char decimalMark);
// The same written at at, which has room for numberTextLimit bytes; returns
// the position after it.
inline constexpr std::size_t numberTextLimit = 32;
char* writeNumberText(char* at, float value, char decimalMark);

// Whether value has a number cell (it is finite).
bool isCellNumber(float value);

// The value a number cell holds for a finite single: the double of its
// shortest decimal, so that a spreadsheet shows 0.082.
double cellNumber(float value);

// The single a cell text stands for: a decimal with a point or a comma
// (one of them, at most once), an exponent, or one of the words (letter
// case ignored, "infinity" too). Blanks around it are ignored. None for
// anything else and for numbers beyond single precision.
std::optional<float> readNumberText(std::string_view text);
