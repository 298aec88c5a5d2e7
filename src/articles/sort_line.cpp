#include "articles/sort_line.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "console/field_line.h"

namespace {

// The record's text without blanks at either end, as a view into the record:
// the line is formatted while the record is still there.
std::string_view trimmed(std::string_view text) {
    std::size_t first = 0, end = text.size();
    while (first < end && text[first] == ' ') ++first;
    // Fields are filled up with blanks: eight bytes at a time from the end,
    // and in the last word with a blank the count of blanks at its end.
    // Read as a little-endian number, the word's last byte is its highest.
    constexpr std::uint64_t eightBlanks = 0x2020202020202020ull;
    while (end - first >= 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + end - 8, sizeof word);
        if (word == eightBlanks) {
            end -= 8;
            continue;
        }
        if constexpr (std::endian::native == std::endian::little)
            end -= static_cast<std::size_t>(std::countl_zero(word ^ eightBlanks)) / 8;
        break;
    }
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
    line.articleNumber = readTextFieldInPlace(reader);
    line.package1 = readTextFieldInPlace(reader);
    line.package2 = readTextFieldInPlace(reader);
    line.value1 = readTextFieldInPlace(reader);
    line.value2 = readTextFieldInPlace(reader);
    line.description1 = readTextFieldInPlace(reader);
    line.description2 = readTextFieldInPlace(reader);
    line.tag = readTextFieldInPlace(reader);
    line.assemblyPrice = readNumberField(reader);
    line.supplier1 = readTextFieldInPlace(reader);
    line.orderNumber1 = readTextFieldInPlace(reader);
    line.price1 = readNumberField(reader);
    line.supplier2 = readTextFieldInPlace(reader);
    line.orderNumber2 = readTextFieldInPlace(reader);
    line.price2 = readNumberField(reader);
    line.supplier3 = readTextFieldInPlace(reader);
    line.orderNumber3 = readTextFieldInPlace(reader);
    line.price3 = readNumberField(reader);
    line.quantity = readNumberField(reader);
    line.location = readTextFieldInPlace(reader);
    line.rZahl = readNumberField(reader);
    line.changeDate = readTextFieldInPlace(reader);
    return line;
}
