#pragma once
// Keyboard input of one form field at a fixed place on the screen. While a
// field is edited its cells are light grey on blue and the text stands
// right-aligned, growing to the left. The key that ended the input comes
// back as "\r" (Enter), "\x1b" (Esc), "PU" (cursor up), "PD" (cursor down)
// or "F1"; on Esc the edited value is handed back all the same. Every
// operation leaves the colour at 7 on 0.

#include <string>

#include "console/text_console.h"

// The key codes the editor hands back.
namespace fieldKey {
inline const std::string enter = "\r";
inline const std::string escape = "\x1b";
inline const std::string previous = "PU";  // cursor up
inline const std::string next = "PD";      // cursor down
inline const std::string save = "F1";
}  // namespace fieldKey

// Takes any character but Tab up to length characters; Backspace removes
// the last one, Del empties the field. Ends with Enter, Esc, cursor up/down
// or F1.
void editTextField(TextConsole& console, int row, int column, int length, std::string& text, std::string& key);

// Shows the text left-aligned, trailing blanks removed, in the current colour.
void showTextField(TextConsole& console, int row, int column, int length, const std::string& text);

// Takes digits and "-" up to length characters, starting from the plain form
// of value (an empty field for 0). Ends with Enter, Esc or cursor up/down.
// A field left without a key that changed it leaves value as it was.
void editNumberField(TextConsole& console, int row, int column, int length, float& value, std::string& key);

// A price in 10 cells: integer part, comma ("." is taken as the comma), two
// decimals. Only Enter ends it; text receives the result as shown ("12,50"),
// value its number (12.5), or what it was when no key changed the field.
void editPriceField(TextConsole& console, std::string& text, float& value, int row, int column);
