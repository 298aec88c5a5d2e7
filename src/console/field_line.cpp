#include "console/field_line.h"

#include <algorithm>
#include <array>

#include "console/format.h"

namespace {

// A quote inside the text is doubled, so that a reader takes the text back
// as one field instead of ending it at that quote and reading every later
// field of the line out of step. A text without a quote keeps its bytes.
char* writeQuoted(char* out, std::string_view text) {
    *out++ = '"';
    for (std::size_t quote = text.find('"'); quote != std::string_view::npos; quote = text.find('"')) {
        out = std::copy_n(text.data(), quote + 1, out);
        *out++ = '"';
        text.remove_prefix(quote + 1);
    }
    out = std::copy_n(text.data(), text.size(), out);
    *out++ = '"';
    return out;
}

// The plain form without the blank a positive number begins with.
char* writeCommaNumber(char* out, const FieldItem& number) {
    char plain[plainNumberLimit];
    const char* const end =
        number.asRead ? writeNumber(plain, number.number, *number.asRead) : writeNumber(plain, number.number);
    const char* const start = plain[0] == ' ' ? plain + 1 : plain;
    return std::copy(start, end, out);
}

}  // namespace

std::string formatFieldLine(std::initializer_list<FieldItem> items) {
    std::string line;
    appendFieldLine(line, items);
    return line;
}

void appendFieldLine(std::string& line, std::initializer_list<FieldItem> items) {
    // Room for the longest line the items can make: every text with its
    // quotes and each quote in it doubled, every number at its longest, the
    // commas and CR LF. A usual line is built on the stack and added whole.
    std::size_t room = 2 + items.size();
    for (const FieldItem& item : items) room += item.isNumber ? plainNumberLimit : 2 + 2 * item.text.size();
    std::array<char, 2048> shortLine;
    std::string longLine;
    if (room > shortLine.size()) longLine.resize(room);
    char* const start = room > shortLine.size() ? longLine.data() : shortLine.data();
    char* out = start;
    bool first = true;
    for (const FieldItem& item : items) {
        if (!first) *out++ = ',';
        first = false;
        out = item.isNumber ? writeCommaNumber(out, item) : writeQuoted(out, item.text);
    }
    *out++ = '\r';
    *out++ = '\n';
    line.append(start, out);
}

void writeFieldLine(TextFileWriter& file, std::initializer_list<FieldItem> items) {
    file.write(formatFieldLine(items));
}
