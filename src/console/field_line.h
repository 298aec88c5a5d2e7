#pragma once
// Writing one comma-separated line of a data file: texts in double quotes
// (a quote inside one written twice), numbers without blanks, single commas,
// CR LF.

#include <initializer_list>
#include <string>
#include <string_view>

#include "console/text_file.h"

// One item of a comma-separated line: a text or a number. The text is only
// referred to, so an item lives no longer than the call it is made for.
struct FieldItem {
    FieldItem(std::string_view textItem) : text(textItem) {}
    FieldItem(const std::string& textItem) : text(textItem) {}
    FieldItem(const char* textItem) : text(textItem) {}
    FieldItem(float numberItem) : isNumber(true), number(numberItem) {}
    FieldItem(int numberItem) : isNumber(true), number(static_cast<float>(numberItem)) {}
    // A number whose value as a reader takes it back from the line is put
    // into asRead when the line is written (see writeNumber).
    FieldItem(float numberItem, float& numberAsRead) : isNumber(true), number(numberItem), asRead(&numberAsRead) {}

    bool isNumber = false;
    std::string_view text;
    float number = 0;
    float* asRead = nullptr;
};

// The line's bytes, CR LF included. A double quote inside a text is written
// as two (""), which readTextField takes back as one.
std::string formatFieldLine(std::initializer_list<FieldItem> items);
// The same bytes appended to line.
void appendFieldLine(std::string& line, std::initializer_list<FieldItem> items);
void writeFieldLine(TextFileWriter& file, std::initializer_list<FieldItem> items);
