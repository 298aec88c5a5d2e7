#include "console/field_line.h"

#include "console/format.h"

namespace {

// A quote inside the text is doubled, so that a reader takes the text back
// as one field instead of ending it at that quote and reading every later
// field of the line out of step. A text without a quote keeps its bytes.
void appendQuoted(std::string& line, std::string_view text) {
    line += '"';
    for (std::size_t quote = text.find('"'); quote != std::string_view::npos; quote = text.find('"')) {
        line.append(text.substr(0, quote + 1));
        line += '"';
        text.remove_prefix(quote + 1);
    }
    line.append(text);
    line += '"';
}

}  // namespace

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
            appendQuoted(line, item.text);
        }
    }
    return line + "\r\n";
}

void writeFieldLine(TextFileWriter& file, std::initializer_list<FieldItem> items) {
    file.write(formatFieldLine(items));
}
