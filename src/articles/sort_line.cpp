#include "articles/sort_line.h"

#include <string_view>

#include "console/field_line.h"

namespace {

// The record's text without blanks at either end, as a view into the record:
// the line is formatted while the record is still there.
std::string_view trimmed(std::string_view text) {
    std::size_t first = 0, end = text.size();
    while (first < end && text[first] == ' ') ++first;
    while (end > first && text[end - 1] == ' ') --end;
    return text.substr(first, end - first);
}

}  // namespace

std::string formatSortLine(const ArticleRecord& record) {
    std::string line;
    appendSortLine(line, record);
    return line;
}

void appendSortLine(std::string& text, const ArticleRecord& r) {
    appendFieldLine(text, {
        trimmed(r.articleNumber), trimmed(r.package1),     trimmed(r.package2),     trimmed(r.value1),
        trimmed(r.value2),        trimmed(r.description1), trimmed(r.description2), trimmed(r.tag),
        r.assemblyPrice,          trimmed(r.supplier1),    trimmed(r.orderNumber1), r.price1,
        trimmed(r.supplier2),     trimmed(r.orderNumber2), r.price2,                trimmed(r.supplier3),
        trimmed(r.orderNumber3),  r.price3,                r.quantity,              trimmed(r.location),
        static_cast<int>(r.rZahl), trimmed(r.changeDate),
    });
}

SortLine readSortLine(FieldReader& reader) {
    SortLine line;
    readSortLine(reader, line);
    return line;
}

void readSortLine(FieldReader& reader, SortLine& line) {
    readTextField(reader, line.articleNumber);
    readTextField(reader, line.package1);
    readTextField(reader, line.package2);
    readTextField(reader, line.value1);
    readTextField(reader, line.value2);
    readTextField(reader, line.description1);
    readTextField(reader, line.description2);
    readTextField(reader, line.tag);
    line.assemblyPrice = readNumberField(reader);
    readTextField(reader, line.supplier1);
    readTextField(reader, line.orderNumber1);
    line.price1 = readNumberField(reader);
    readTextField(reader, line.supplier2);
    readTextField(reader, line.orderNumber2);
    line.price2 = readNumberField(reader);
    readTextField(reader, line.supplier3);
    readTextField(reader, line.orderNumber3);
    line.price3 = readNumberField(reader);
    line.quantity = readNumberField(reader);
    readTextField(reader, line.location);
    line.rZahl = readNumberField(reader);
    readTextField(reader, line.changeDate);
}
