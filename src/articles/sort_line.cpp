#include "articles/sort_line.h"

#include <string_view>

#include "console/field_line.h"

namespace {

// The record's text without blanks at either end, as a view into the record:
// the line is formatted while the record is still there.
std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string formatSortLine(const ArticleRecord& r) {
    return formatFieldLine({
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
    line.articleNumber = readTextField(reader);
    line.package1 = readTextField(reader);
    line.package2 = readTextField(reader);
    line.value1 = readTextField(reader);
    line.value2 = readTextField(reader);
    line.description1 = readTextField(reader);
    line.description2 = readTextField(reader);
    line.tag = readTextField(reader);
    line.assemblyPrice = readNumberField(reader);
    line.supplier1 = readTextField(reader);
    line.orderNumber1 = readTextField(reader);
    line.price1 = readNumberField(reader);
    line.supplier2 = readTextField(reader);
    line.orderNumber2 = readTextField(reader);
    line.price2 = readNumberField(reader);
    line.supplier3 = readTextField(reader);
    line.orderNumber3 = readTextField(reader);
    line.price3 = readNumberField(reader);
    line.quantity = readNumberField(reader);
    line.location = readTextField(reader);
    line.rZahl = readNumberField(reader);
    line.changeDate = readTextField(reader);
    return line;
}
