/*
 * Turns lines of text into article records, and records into the bytes of an article file.
 * parseArticleSource cuts each line at its bars and pairs part i with row i of one table, which
 * says how the part is converted and which member takes it. A part that can't be converted throws,
 * so the caller gets no articles at all, while a text that is too wide only adds a warning.
 * articleFileBytes is a separate step that works on any list of records.
 */
#include "articles/article_source.h"

#include <charconv>
#include <cstdint>
#include <optional>

#include "articles/article_file.h"
#include "platform/codepage.h"

namespace {

enum class Kind { Text, Single, Int16 };

// Of the two member pointers only the one matching kind is set, and setField follows it without a
// null check. An Int16 row has neither, since setField writes rZahl by name.
struct SourceField {
    const char* name;
    Kind kind;
    std::size_t width;  // texts only
    std::string ArticleRecord::*text;
    float ArticleRecord::*single;
};

constexpr SourceField textField(const char* name, std::size_t width, std::string ArticleRecord::*member) {
    return {name, Kind::Text, width, member, nullptr};
}
constexpr SourceField singleField(const char* name, float ArticleRecord::*member) {
    return {name, Kind::Single, 0, nullptr, member};
}

// The row order is the order of the parts in a line, so moving a row changes which member a part
// lands in.
const SourceField sourceFields[] = {
    textField("articleNumber", 13, &ArticleRecord::articleNumber),
    textField("package1", 14, &ArticleRecord::package1),
    textField("package2", 14, &ArticleRecord::package2),
    textField("value1", 14, &ArticleRecord::value1),
    textField("value2", 14, &ArticleRecord::value2),
    textField("description1", 30, &ArticleRecord::description1),
    textField("description2", 30, &ArticleRecord::description2),
    singleField("assemblyPrice", &ArticleRecord::assemblyPrice),
    textField("supplier1", 15, &ArticleRecord::supplier1),
    textField("orderNumber1", 15, &ArticleRecord::orderNumber1),
    singleField("price1", &ArticleRecord::price1),
    textField("supplier2", 15, &ArticleRecord::supplier2),
    textField("orderNumber2", 15, &ArticleRecord::orderNumber2),
    singleField("price2", &ArticleRecord::price2),
    textField("supplier3", 15, &ArticleRecord::supplier3),
    textField("orderNumber3", 15, &ArticleRecord::orderNumber3),
    singleField("price3", &ArticleRecord::price3),
    singleField("quantity", &ArticleRecord::quantity),
    textField("location", 5, &ArticleRecord::location),
    {"rZahl", Kind::Int16, 0, nullptr, nullptr},
    textField("changeDate", 8, &ArticleRecord::changeDate),
};

constexpr std::size_t fieldCount = std::size(sourceFields);

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    // Without this return a text of blanks alone would pass npos to substr, which throws. Once
    // first is found, the last such character lies at or after it: " \tab " gives first 2, last 3,
    // length 2.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Gives one field more than there are bars, empty ones included: "a||b" gives three, and a bar at
// the end adds an empty fourth. The views point into line's characters and are valid only as long
// as those are.
std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const auto bar = line.find('|', start);
        fields.push_back(trimmed(line.substr(start, bar == std::string_view::npos ? bar : bar - start)));
        if (bar == std::string_view::npos) return fields;
        start = bar + 1;
    }
}

std::optional<std::string> utf8ToDos(std::string_view utf8) {
    std::string dos;
    // The loop has no step of its own: decodeUtf8 has to move pos on.
    for (std::size_t pos = 0; pos < utf8.size();) {
        const auto byte = cp437::fromUnicode(cp437::decodeUtf8(utf8, pos));
        if (!byte) return std::nullopt;
        dos += *byte;
    }
    return dos;
}

template <typename Number>
std::optional<Number> readNumber(std::string_view text) {
    if (text.empty()) return Number{0};
    // from_chars takes a minus sign but no plus. A lone "+" leaves nothing to read and is refused.
    if (text.front() == '+') text.remove_prefix(1);
    Number number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be used up: "1,5" stops at the comma and is refused, as is 40000 for an
    // int16_t, which is out of range.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return number;
}

struct LineContext {
    std::size_t number;
    ArticleSource& source;
    // Never returns, so setField can dereference its optional right after the check that calls
    // this.
    [[noreturn]] void fail(const std::string& what) const {
        throw ArticleSourceError("line " + std::to_string(number) + ": " + what);
    }
};

void setField(ArticleRecord& record, const SourceField& field, std::string_view text, const LineContext& line) {
    switch (field.kind) {
        case Kind::Text: {
            auto dos = utf8ToDos(text);
            if (!dos) line.fail(std::string(field.name) + " holds a character that CP437 lacks");
            // Measured after conversion, when each character is one byte: "Gehäuse" counts 7 here,
            // though its UTF-8 form has 8 bytes.
            if (dos->size() > field.width)
                line.source.warnings.push_back("line " + std::to_string(line.number) + ": " + field.name +
                                               " cut to " + std::to_string(field.width) + " characters");
            record.*field.text = std::move(*dos);
            break;
        }
        case Kind::Single: {
            const auto number = readNumber<float>(text);
            if (!number) line.fail(std::string(field.name) + " is not a number (decimal point, not comma): \"" +
                                   std::string(text) + "\"");
            record.*field.single = *number;
            break;
        }
        case Kind::Int16: {
            const auto number = readNumber<std::int16_t>(text);
            if (!number) line.fail(std::string(field.name) + " is not a whole number from -32768 to 32767");
            record.rZahl = *number;
            break;
        }
    }
}

}  // namespace

ArticleSource parseArticleSource(std::string_view utf8Text) {
    ArticleSource source;
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < utf8Text.size();) {
        auto end = utf8Text.find('\n', start);
        if (end == std::string_view::npos) end = utf8Text.size();
        std::string_view line = utf8Text.substr(start, end - start);
        start = end + 1;
        // Counted before any line is skipped, so that messages give the number an editor shows.
        ++lineNumber;
        // trimmed drops only blanks and tabs, so a CR left here would end up in changeDate and
        // keep an empty CR LF line from being skipped.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string_view content = trimmed(line);
        if (content.empty() || content.front() == '#') continue;

        const LineContext context{lineNumber, source};
        const auto fields = splitFields(line);
        if (fields.size() != fieldCount)
            context.fail(std::to_string(fields.size()) + " fields, " + std::to_string(fieldCount) + " expected");
        ArticleRecord record = blankArticle();
        for (std::size_t i = 0; i < fieldCount; ++i) setField(record, sourceFields[i], fields[i], context);
        record.tag = std::string(articleTag);
        source.articles.push_back(std::move(record));
    }
    return source;
}

std::string articleFileBytes(const std::vector<ArticleRecord>& articles) {
    std::string bytes;
    bytes.reserve(articles.size() * articleRecordSize);
    for (const ArticleRecord& record : articles) {
        const ArticleBytes encoded = encodeArticle(record);
        bytes.append(encoded.data(), encoded.size());
    }
    return bytes;
}
