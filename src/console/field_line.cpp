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
    // Room for the texts with their quotes and commas and for numbers of
    // usual length, so that a line is built without growing.
    std::size_t room = 2 + items.size();
    for (const FieldItem& item : items) room += item.isNumber ? 8 : item.text.size() + 2;
    std::string line;
    line.reserve(room);
    bool first = true;
    for (const FieldItem& item : items) {
        if (!first) line += ',';
        first = false;
        if (item.isNumber) {
            const std::string plain = formatNumber(item.number);
            line.append(plain, plain.front() == ' ' ? 1 : 0);
        } else {
            appendQuoted(line, item.text);
        }
    }
    line += "\r\n";
    return line;
}

void writeFieldLine(TextFileWriter& file, std::initializer_list<FieldItem> items) {
    file.write(formatFieldLine(items));
}
