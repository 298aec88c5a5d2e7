#include "articles/sort_line.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "articles/article_file.h"
#include "console/field_line.h"
#include "console/format.h"

namespace {

// The record's text without blanks at either end, as a view into the record:
// the line is formatted while the record is still there.
std::string_view trimmed(std::string_view text) {
    // Fields are filled up with blanks, and many are blank: the end is found
    // first, eight bytes at a time from the end, and in the last word with
    // something else the count of blanks at its end. Read as a little-endian
    // number, the word's last byte is its highest. Fewer than eight bytes
    // left are the low bytes of the text's first word, the others masked
    // off. Blanks at the start are rare, and looked for only before what is
    // left.
    std::size_t end = text.size();
    if (std::endian::native == std::endian::little && end >= 8) {
        constexpr std::uint64_t eightBlanks = 0x2020202020202020ull;
        std::uint64_t word;
        for (; end >= 8; end -= 8) {
            std::memcpy(&word, text.data() + end - 8, sizeof word);
            if (word != eightBlanks) break;
        }
        if (end >= 8) {
            end -= static_cast<std::size_t>(std::countl_zero(word ^ eightBlanks)) / 8;
        } else if (end > 0) {
            std::memcpy(&word, text.data(), sizeof word);
            const std::uint64_t kept = (word ^ eightBlanks) & (~std::uint64_t{0} >> (64 - 8 * end));
            end = kept == 0 ? 0 : static_cast<std::size_t>(71 - std::countl_zero(kept)) / 8;
        }
    } else {
        while (end > 0 && text[end - 1] == ' ') --end;
    }
    std::size_t first = 0;
    while (first < end && text[first] == ' ') ++first;
    return text.substr(first, end - first);
}

// Walks a line in the shape appendSortLine gives it: each field a text in
// quotes or a number, a comma after each but the last, CR LF after that.
// Anything else (a doubled quote among it) marks the line as not split.
struct LineSplitter {
    std::string_view line;
    const SortLineNumbers* known = nullptr;  // the numbers as they read back, when they were kept
    std::size_t position = 0;
    bool failed = false;

    // The first quote or code 0 from at on, or the line's end. The texts
    // are short: a call would cost more than looking at eight bytes at a
    // time while they are inside the line. A byte of a word is zero exactly
    // when subtracting one from every byte borrows out of it first: the
    // lowest byte whose top bit the test leaves set is the first zero (read
    // as a little-endian number, the word's first byte is its lowest). A
    // quote is a zero of the word xor eight quotes.
    std::size_t stopFrom(std::size_t at) const {
        if constexpr (std::endian::native == std::endian::little) {
            constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
            constexpr std::uint64_t quotes = 0x2222222222222222ull;
            const auto zeros = [](std::uint64_t word) { return (word - ones) & ~word & highs; };
            for (; at + 8 <= line.size(); at += 8) {
                std::uint64_t word;
                std::memcpy(&word, line.data() + at, sizeof word);
                const std::uint64_t found = zeros(word ^ quotes) | zeros(word);
                if (found != 0) return at + static_cast<std::size_t>(std::countr_zero(found)) / 8;
            }
        }
        while (at < line.size() && line[at] != '"' && line[at] != '\0') ++at;
        return at;
    }

    // The comma after a field; the last one has none.
    void comma() {
        if (position < line.size() && line[position] == ',')
            ++position;
        else
            failed = true;
    }
    std::string_view text() {
        if (position >= line.size() || line[position] != '"') {
            failed = true;
            return {};
        }
        const std::size_t start = ++position;
        position = stopFrom(position);
        if (position < line.size() && line[position] == '\0') failed = true;  // the reader drops it
        const std::string_view field = line.substr(start, position - start);
        ++position;  // the closing quote, or past the end when there is none
        return field;
    }
    // The characters up to the comma, none of them one that ends a number
    // field for the reader before it (a blank or a line end). A kept value
    // is what parsing them gives.
    //
    // A field of a minus sign, one to seven digits and a point among them,
    // which is every fixed notation a line holds, is the number those digits
    // make, read the way scanNumber reads such a text (decimalValue): its
    // digits are taken on the way. Any other field is parsed.
    float number(float SortLineNumbers::*field) {
        const std::size_t start = position, size = line.size();
        const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
        std::size_t at = start;
        const bool negative = at < size && line[at] == '-';
        if (negative) ++at;
        std::uint64_t digits = 0;  // used only for seven digits or fewer
        std::size_t count = 0, decimals = 0;
        for (; at < size && isDigit(line[at]); ++at, ++count) digits = 10 * digits + static_cast<std::uint64_t>(line[at] - '0');
        if (at < size && line[at] == '.')
            for (++at; at < size && isDigit(line[at]); ++at, ++count, ++decimals)
                digits = 10 * digits + static_cast<std::uint64_t>(line[at] - '0');
        if ((at == size || line[at] == ',') && count >= 1 && count <= 7) {
            position = at;
            return known ? known->*field : decimalValue(negative, digits, decimals);
        }
        for (; position < size && line[position] != ','; ++position)
            if (line[position] == ' ' || line[position] == '\r' || line[position] == '\n') failed = true;
        if (position == start) failed = true;
        return known ? known->*field : parseNumber(line.substr(start, position - start));
    }
    std::string_view textAndComma() {
        const std::string_view field = text();
        comma();
        return field;
    }
    float numberAndComma(float SortLineNumbers::*field) {
        const float value = number(field);
        comma();
        return value;
    }
};

}  // namespace

std::string_view sortLineText(std::string_view text) { return trimmed(text); }

std::string formatSortLine(const ArticleRecord& record) {
    std::string line;
    appendSortLine(line, viewArticle(record));
    return line;
}

namespace {

// Eight bytes at a time, read as one word: a byte of a word is zero exactly
// when subtracting one from every byte borrows out of it first, and a quote
// is a zero of the word xor eight quotes.
constexpr std::uint64_t wordOnes = 0x0101010101010101ull, wordHighs = 0x8080808080808080ull;
constexpr std::uint64_t wordQuotes = 0x2222222222222222ull;

std::uint64_t quotesIn(std::uint64_t word) {
    const std::uint64_t x = word ^ wordQuotes;
    return (x - wordOnes) & ~x & wordHighs;
}

// Copies the text to out and tells whether it holds a quote. The texts are
// a few bytes long: words, the last one overlapping the one before, cost
// less than a call, and no byte outside the text is read.
bool copyFindingQuote(char* out, std::string_view text) {
    const char* const from = text.data();
    const std::size_t size = text.size();
    if (size >= 8) {
        std::uint64_t found = 0, word;
        for (std::size_t at = 0; at + 8 < size; at += 8) {
            std::memcpy(&word, from + at, 8);
            std::memcpy(out + at, &word, 8);
            found |= quotesIn(word);
        }
        std::memcpy(&word, from + size - 8, 8);
        std::memcpy(out + size - 8, &word, 8);
        return (found | quotesIn(word)) != 0;
    }
    if (size >= 4) {
        std::uint32_t head, tail;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + size - 4, 4);
        std::memcpy(out, &head, 4);
        std::memcpy(out + size - 4, &tail, 4);
        return quotesIn(std::uint64_t{head} << 32 | tail) != 0;
    }
    bool quote = false;
    for (std::size_t at = 0; at < size; ++at) {
        out[at] = from[at];
        quote |= from[at] == '"';
    }
    return quote;
}

// A comma and a number field at out: the plain form is written over the
// comma's place, and its blank for a positive number becomes the comma.
char* putCommaNumber(char* out, float value) {
    char* const end = writeNumber(out, value);
    if (*out == ' ') {
        *out = ',';
        return end;
    }
    std::memmove(out + 1, out, static_cast<std::size_t>(end - out));  // a minus sign: moved on by one
    *out = ',';
    return end + 1;
}

// The line of a record none of whose texts holds a quote: each text
// without its blanks at either end in quotes, each number in its plain form
// without the blank of a positive one, commas between them, CR LF. That is
// what appendFieldLine writes for these items (it doubles quotes only),
// written field by field without making the items first. False, with
// nothing appended, when a text holds a quote or the texts are longer than
// a record's.
class SortLineWriter {
public:
    bool text(std::string_view field, bool first = false) {
        const std::string_view kept = trimmed(field);
        if (kept.size() > textLimit) return false;
        if (!first) *out_++ = ',';
        *out_++ = '"';
        if (copyFindingQuote(out_, kept)) return false;
        out_ += kept.size();
        *out_++ = '"';
        return true;
    }
    void number(float value) { out_ = putCommaNumber(out_, value); }
    bool appendTo(std::string& text) {
        *out_++ = '\r';
        *out_++ = '\n';
        text.append(line_.data(), out_);
        return true;
    }

private:
    // 22 fields of at most this many bytes, with their quotes and commas,
    // fit the room; a record's longest text is 30 bytes.
    static constexpr std::size_t textLimit = 32;
    std::array<char, 22 * (textLimit + 3) + 2> line_;  // left unset: only what was written is read
    char* out_ = line_.data();
};

bool appendQuoteFreeLine(std::string& text, const ArticleView& r) {
    SortLineWriter line;
    if (!line.text(r.articleNumber, true) || !line.text(r.package1) || !line.text(r.package2) ||
        !line.text(r.value1) || !line.text(r.value2) || !line.text(r.description1) ||
        !line.text(r.description2) || !line.text(r.tag))
        return false;
    line.number(r.assemblyPrice);
    if (!line.text(r.supplier1) || !line.text(r.orderNumber1)) return false;
    line.number(r.price1);
    if (!line.text(r.supplier2) || !line.text(r.orderNumber2)) return false;
    line.number(r.price2);
    if (!line.text(r.supplier3) || !line.text(r.orderNumber3)) return false;
    line.number(r.price3);
    line.number(r.quantity);
    if (!line.text(r.location)) return false;
    line.number(static_cast<float>(r.rZahl));
    if (!line.text(r.changeDate)) return false;
    return line.appendTo(text);
}

}  // namespace

void appendSortLine(std::string& text, const ArticleView& r) {
    if (appendQuoteFreeLine(text, r)) return;
    appendFieldLine(text, {
        trimmed(r.articleNumber), trimmed(r.package1),     trimmed(r.package2),     trimmed(r.value1),
        trimmed(r.value2),        trimmed(r.description1), trimmed(r.description2), trimmed(r.tag),
        r.assemblyPrice,          trimmed(r.supplier1),    trimmed(r.orderNumber1), r.price1,
        trimmed(r.supplier2),     trimmed(r.orderNumber2), r.price2,                trimmed(r.supplier3),
        trimmed(r.orderNumber3),  r.price3,                r.quantity,              trimmed(r.location),
        static_cast<float>(r.rZahl), trimmed(r.changeDate),
    });
}

void appendSortLine(std::string& text, const ArticleView& r, SortLineNumbers& n) {
    appendFieldLine(text, {
        trimmed(r.articleNumber), trimmed(r.package1),     trimmed(r.package2),     trimmed(r.value1),
        trimmed(r.value2),        trimmed(r.description1), trimmed(r.description2), trimmed(r.tag),
        {r.assemblyPrice, n.assemblyPrice}, trimmed(r.supplier1), trimmed(r.orderNumber1), {r.price1, n.price1},
        trimmed(r.supplier2),     trimmed(r.orderNumber2), {r.price2, n.price2},    trimmed(r.supplier3),
        trimmed(r.orderNumber3),  {r.price3, n.price3},    {r.quantity, n.quantity}, trimmed(r.location),
        {static_cast<float>(r.rZahl), n.rZahl}, trimmed(r.changeDate),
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

namespace {

// The 22 fields in their order, each taken by split.
template <class Splitter>
void takeFields(Splitter& split, SortLine& fields) {
    using N = SortLineNumbers;
    fields.articleNumber = split.textAndComma();
    fields.package1 = split.textAndComma();
    fields.package2 = split.textAndComma();
    fields.value1 = split.textAndComma();
    fields.value2 = split.textAndComma();
    fields.description1 = split.textAndComma();
    fields.description2 = split.textAndComma();
    fields.tag = split.textAndComma();
    fields.assemblyPrice = split.numberAndComma(&N::assemblyPrice);
    fields.supplier1 = split.textAndComma();
    fields.orderNumber1 = split.textAndComma();
    fields.price1 = split.numberAndComma(&N::price1);
    fields.supplier2 = split.textAndComma();
    fields.orderNumber2 = split.textAndComma();
    fields.price2 = split.numberAndComma(&N::price2);
    fields.supplier3 = split.textAndComma();
    fields.orderNumber3 = split.textAndComma();
    fields.price3 = split.numberAndComma(&N::price3);
    fields.quantity = split.numberAndComma(&N::quantity);
    fields.location = split.textAndComma();
    fields.rZahl = split.numberAndComma(&N::rZahl);
    fields.changeDate = split.text();
}

// The splitter is made here, so that it stays in registers.
std::optional<SortLine> splitByBytes(std::string_view line, const SortLineNumbers* known) {
    LineSplitter split{line, known};
    std::optional<SortLine> result(std::in_place);  // filled where it is returned
    takeFields(split, *result);
    if (split.failed || line.substr(std::min(split.position, line.size())) != "\r\n") return std::nullopt;
    return result;
}

// The quotes of a line, found sixteen bytes at a time before it is split: a
// line of texts without quotes holds two for each of its 16 texts, and
// each text is what lies between the next two, one look instead of a
// search. A line with code 0 anywhere, with any other count of quotes, or
// too long for the room, is split byte by byte.
#if defined(__SSE2__)
struct LineQuotes {
    static constexpr std::size_t count = 32;
    static constexpr std::size_t longestLine = 512;
    std::array<std::uint16_t, count> places;

    // False for a line with code 0, another count of quotes or a longer line.
    bool find(std::string_view line) {
        if (line.size() > longestLine) return false;
        const __m128i quotes = _mm_set1_epi8('"'), zeros = _mm_setzero_si128();
        unsigned zeroFound = 0;
        std::size_t found = 0;
        const auto take = [&](__m128i block, std::size_t at, std::size_t valid) {
            const unsigned validBits = valid >= 16 ? 0xFFFFu : (1u << valid) - 1;
            auto quoteBits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, quotes))) & validBits;
            zeroFound |= static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, zeros))) & validBits;
            for (; quoteBits != 0 && found < count; quoteBits &= quoteBits - 1)
                places[found++] = static_cast<std::uint16_t>(at + static_cast<std::size_t>(std::countr_zero(quoteBits)));
            zeroFound |= quoteBits;  // a quote beyond the count
        };
        std::size_t at = 0;
        for (; at + 16 <= line.size(); at += 16)
            take(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + at)), at, 16);
        if (at < line.size()) {
            // The last bytes, copied so that nothing after the line is read.
            alignas(16) char rest[16] = {};
            std::memcpy(rest, line.data() + at, line.size() - at);
            take(_mm_load_si128(reinterpret_cast<const __m128i*>(rest)), at, line.size() - at);
        }
        return zeroFound == 0 && found == count;
    }
};

// What splitByBytes gives for a line without code 0: a text opens at a
// quote and ends at the next one, where stopFrom stops when no code 0 is in
// the way; numbers and commas are taken as there. A line where a text
// would not open at the next quote is left to splitByBytes, and so is
// every line it would not split.
struct QuoteSplitter {
    LineSplitter split;
    const LineQuotes& quotes;
    std::size_t next = 0;  // the next quote
    bool failed = false;

    std::string_view text() {
        const std::size_t open = quotes.places[next], close = quotes.places[next + 1];
        next += 2;
        if (open != split.position) failed = true;
        split.position = close + 1;
        return split.line.substr(open + 1, close - open - 1);
    }
    std::string_view textAndComma() {
        const std::string_view field = text();
        split.comma();
        return field;
    }
    float numberAndComma(float SortLineNumbers::*field) { return split.numberAndComma(field); }
};

std::optional<SortLine> splitAtQuotes(std::string_view line, const SortLineNumbers* known) {
    LineQuotes quotes;
    if (!quotes.find(line)) return splitByBytes(line, known);
    QuoteSplitter split{{line, known}, quotes};
    const LineSplitter& numbers = split.split;
    std::optional<SortLine> result(std::in_place);
    takeFields(split, *result);
    if (split.failed || numbers.failed || line.substr(std::min(numbers.position, line.size())) != "\r\n")
        return splitByBytes(line, known);
    return result;
}
#endif

std::optional<SortLine> splitWith(std::string_view line, const SortLineNumbers* known) {
#if defined(__SSE2__)
    return splitAtQuotes(line, known);
#else
    return splitByBytes(line, known);
#endif
}

}  // namespace

std::optional<SortLine> splitSortLine(std::string_view line) { return splitWith(line, nullptr); }

std::optional<SortLine> splitSortLine(std::string_view line, const SortLineNumbers& numbers) {
    return splitWith(line, &numbers);
}
