// The intermediate lines of the article print files from random records:
// the line built from the stored bytes in place is the line of the decoded
// record, with or without its numbers kept as they read back; a line taken
// apart in place, parsing its numbers or taking the kept ones, gives every
// field the reader gives, numbers to the bit. A line the in-place split
// leaves to the reader is one with a text holding a quote.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "articles/article_file.h"
#include "articles/sort_line.h"
#include "console/field_reader.h"
#include "fuzz_support.h"

namespace {

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool sameFields(const SortLine& a, const SortLine& b) {
    const std::string_view textsA[] = {a.articleNumber, a.package1,  a.package2,     a.value1,       a.value2,
                                       a.description1,  a.description2, a.tag,       a.supplier1,    a.orderNumber1,
                                       a.supplier2,     a.orderNumber2, a.supplier3, a.orderNumber3, a.location,
                                       a.changeDate};
    const std::string_view textsB[] = {b.articleNumber, b.package1,  b.package2,     b.value1,       b.value2,
                                       b.description1,  b.description2, b.tag,       b.supplier1,    b.orderNumber1,
                                       b.supplier2,     b.orderNumber2, b.supplier3, b.orderNumber3, b.location,
                                       b.changeDate};
    for (std::size_t i = 0; i < std::size(textsA); ++i)
        if (textsA[i] != textsB[i]) return false;
    const float numbersA[] = {a.assemblyPrice, a.price1, a.price2, a.price3, a.quantity, a.rZahl};
    const float numbersB[] = {b.assemblyPrice, b.price1, b.price2, b.price3, b.quantity, b.rZahl};
    for (std::size_t i = 0; i < std::size(numbersA); ++i)
        if (!sameBits(numbersA[i], numbersB[i])) return false;
    return true;
}

void checkRecord(std::span<const char, articleRecordSize> bytes) {
    std::string line;
    appendSortLine(line, viewArticle(bytes));
    FUZZ_REQUIRE(line == formatSortLine(decodeArticle(bytes)));
    std::string lineWithNumbers;
    SortLineNumbers numbers;
    appendSortLine(lineWithNumbers, viewArticle(bytes), numbers);
    FUZZ_REQUIRE(lineWithNumbers == line);
    // The reader drops code 0: a line with it is left to the reader. A
    // Ctrl-Z stands inside a quoted text, where it is a character.
    if (line.find('\0') != std::string::npos) {
        FUZZ_REQUIRE(!splitSortLine(line) && !splitSortLine(line, numbers));
        return;
    }
    FieldReader reader = FieldReader::fromText(line);
    const SortLine read = readSortLine(reader);
    const std::optional<SortLine> split = splitSortLine(line);
    const std::optional<SortLine> splitWithNumbers = splitSortLine(line, numbers);
    FUZZ_REQUIRE(split.has_value() == splitWithNumbers.has_value());
    if (split) {
        FUZZ_REQUIRE(sameFields(*split, read));
        FUZZ_REQUIRE(sameFields(*splitWithNumbers, read));
    } else {
        FUZZ_REQUIRE(line.find("\"\"") != std::string::npos);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    for (std::size_t at = 0; at + articleRecordSize <= size; at += articleRecordSize)
        checkRecord(std::span<const char, articleRecordSize>(bytes + at, articleRecordSize));
    return 0;
}
