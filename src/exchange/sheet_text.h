#pragma once
// Texts between the article file (CP437, blank-filled) and a spreadsheet
// cell (UTF-8). A cell holds the stored text without its padding blanks at
// the end; every byte has one character, so that a cell read back gives the
// stored bytes again. Tab, CR and LF stay themselves; the other control
// bytes become the symbols the DOS screen draws for them, and NUL, which it
// draws as a blank, the symbol for NUL.

#include <optional>
#include <string>
#include <string_view>

// The cell text of a stored text field.
std::string cellText(std::string_view storedText);
// The same appended to out, each '"' doubled when doubleQuotes (CSV).
void appendCellText(std::string& out, std::string_view storedText, bool doubleQuotes);
// The same written at at, which has room for cellTextLimit bytes; returns
// the position after it.
constexpr std::size_t cellTextLimit(std::size_t storedSize) { return 3 * storedSize; }
char* writeCellText(char* at, std::string_view storedText, bool doubleQuotes);
// Whether cell is the cell text of the stored field.
bool isCellTextOf(std::string_view cell, std::string_view storedText);

// The CP437 bytes of a cell text; none when it holds a character CP437
// lacks (or is no UTF-8). Blanks are not added.
std::optional<std::string> storedText(std::string_view cellText);

// Whether bytes are well-formed UTF-8.
bool isUtf8(std::string_view bytes);

// Windows-1252 bytes as UTF-8 (the five bytes it leaves undefined are taken
// as the C1 controls of the same number).
std::string windows1252ToUtf8(std::string_view bytes);
