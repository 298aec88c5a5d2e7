#include "console/field_line.h"

#include "console/format.h"

std::string formatFieldLine(std::initializer_list<FieldItem> items) {
    std::string line;
    bool first = true;
    for (const FieldItem& item : items) {
        if (!first) line += ',';
        first = false;
        if (item.isNumber) {
            const std::string plain = formatNumber(item.number);
            line += plain.front() == ' ' ? plain.substr(1) : plain;
        } else {
            line += '"';
            line += item.text;
            line += '"';
        }
    }
    return line + "\r\n";
}

void writeFieldLine(TextFileWriter& file, std::initializer_list<FieldItem> items) {
    file.write(formatFieldLine(items));
}
