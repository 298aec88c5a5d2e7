#pragma once
// Print items on the screen or into a text file, with the DOS program's rules
// for line width, tab positions and the blank after a number. The screen and
// each file keep their own current column, so a line left open on one of them
// is continued by the next item written there.

#include <string_view>
#include <variant>

#include "console/text_console.h"
#include "console/text_file.h"

// Where print items go: the screen (line width 80, the column is the cursor
// column) or a text file, on disk or held in memory (no line width; tab
// positions count modulo 255). A small handle: copy it freely, it only
// refers to its destination.
class TextWriter {
public:
    TextWriter(TextConsole& screen) : destination_(&screen) {}
    TextWriter(TextFileWriter& file) : destination_(&file) {}
    TextWriter(TextBuffer& text) : destination_(&text) {}

    TextConsole* screen() const;
    TextFileWriter* file() const;
    TextBuffer* buffer() const;

private:
    std::variant<TextConsole*, TextFileWriter*, TextBuffer*> destination_;
};

// The column the next character goes to, counted from 1. On the screen it is
// 81 right after column 80 was written.
int currentColumn(TextWriter out);

// The text unchanged. On the screen a text longer than the columns left on
// the line begins on the next line, unless the cursor stands in column 1.
void printText(TextWriter out, std::string_view text);
// formatNumber and one blank, moved to the next line on the screen like a text.
void printNumber(TextWriter out, float value);
// formatMasked, nothing before or after it; never moved to the next line.
void printMasked(TextWriter out, float value, std::string_view mask);
// Blanks up to column (taken modulo the line width, below 1 counts as 1); when
// the line is already past it, the line is ended and column - 1 blanks follow.
void tabTo(TextWriter out, int column);
// count blanks, count taken modulo the line width like a column; none when
// count is 0 or negative.
void spaces(TextWriter out, int count);
// CR LF in a file; on the screen the cursor goes to column 1 of the next row.
void endLine(TextWriter out);
