// The intermediate file of the print lists: one line per record, and the
// in-program sort of those lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "articles/article_file.h"
#include "articles/line_sort.h"
#include "articles/sort_line.h"
#include "console/field_line.h"
#include "console/text_ops.h"
#include "platform/codepage.h"
#include "platform/failures.h"

namespace {

ArticleRecord fullArticle() {
    ArticleRecord r = blankArticle();
    r.articleNumber = "  4711       ";
    r.package1 = "0805          ";
    r.package2 = " SMD 0805     ";
    r.value1 = "4,7k          ";
    r.value2 = "";
    r.description1 = "Widerstand \"Dick\" 1%";
    r.description2 = "Gehäuse groß"_dos;
    r.tag = "XY  ";  // not checked
    r.assemblyPrice = 0.05f;
    r.supplier1 = "Reichelt";
    r.orderNumber1 = "SMD-0805 4,7K";
    r.price1 = 12.5f;
    r.supplier2 = "Conrad";
    r.orderNumber2 = "4711";
    r.price2 = 12345678.0f;
    r.supplier3 = "";
    r.orderNumber3 = "";
    r.price3 = 0;
    r.quantity = -3;
    r.location = "A1";
    r.rZahl = -2;
    r.changeDate = "07.03.04";
    return r;
}

TEST(SortLine, TwentyTwoFieldsTrimmedAtBothEndsQuotesDoubled) {
    const std::string line = formatSortLine(decodeArticle(encodeArticle(fullArticle())));
    EXPECT_EQ(line, std::string("\"4711\",\"0805\",\"SMD 0805\",\"4,7k\",\"\",\"Widerstand \"\"Dick\"\" 1%\","
                                "\"Gehäuse groß\",\"XY\",.05,\"Reichelt\",\"SMD-0805 4,7K\",12.5,\"Conrad\","
                                "\"4711\",1.234568E+07,\"\",\"\",0,-3,\"A1\",-2,\"07.03.04\"\r\n"_dos));
}

TEST(SortLine, ReadsBackEveryFieldInStep) {
    FieldReader reader = FieldReader::fromText(formatSortLine(fullArticle()) + formatSortLine(blankArticle()));
    const SortLine a = readSortLine(reader);
    EXPECT_EQ(a.articleNumber, "4711");
    EXPECT_EQ(a.package2, "SMD 0805");
    EXPECT_EQ(a.value1, "4,7k");
    EXPECT_EQ(a.description1, "Widerstand \"Dick\" 1%");
    EXPECT_EQ(a.description2, std::string("Gehäuse groß"_dos));
    EXPECT_EQ(a.tag, "XY");
    EXPECT_EQ(a.assemblyPrice, 0.05f);
    EXPECT_EQ(a.supplier1, "Reichelt");
    EXPECT_EQ(a.orderNumber1, "SMD-0805 4,7K");
    EXPECT_EQ(a.price1, 12.5f);
    EXPECT_EQ(a.orderNumber2, "4711");
    EXPECT_EQ(a.price2, 12345680.0f);  // 7 significant digits in the file
    EXPECT_EQ(a.supplier3, "");
    EXPECT_EQ(a.quantity, -3.0f);
    EXPECT_EQ(a.location, "A1");
    EXPECT_EQ(a.rZahl, -2.0f);
    EXPECT_EQ(a.changeDate, "07.03.04");
    const SortLine blank = readSortLine(reader);
    EXPECT_EQ(blank.articleNumber, "");
    EXPECT_EQ(blank.changeDate, "");
    EXPECT_TRUE(atEnd(reader));
}

// Every field of a line as text, numbers by their bits (a NaN equals itself).
std::vector<std::string> fieldsOf(const SortLine& line) {
    std::vector<std::string> fields;
    for (const std::string_view text :
         {line.articleNumber, line.package1, line.package2, line.value1, line.value2, line.description1,
          line.description2, line.tag, line.supplier1, line.orderNumber1, line.supplier2, line.orderNumber2,
          line.supplier3, line.orderNumber3, line.location, line.changeDate})
        fields.emplace_back(text);
    for (const float number :
         {line.assemblyPrice, line.price1, line.price2, line.price3, line.quantity, line.rZahl})
        fields.push_back(std::to_string(std::bit_cast<std::uint32_t>(number)));
    return fields;
}

// The lists split each line in place instead of reading it; that has to give
// what the reader gives, for every text a line can hold and every number
// form, and leave a line with a quote or code 0 in a text to the reader.
TEST(SortLine, SplitInPlaceGivesWhatTheReaderReads) {
    struct Case {
        const char* what;
        void (*change)(ArticleRecord&);
        bool split;
    };
    const Case cases[] = {
        {"every field filled", [](ArticleRecord& r) { r.description1 = "Widerstand 1%"; }, true},
        {"all blank", [](ArticleRecord& r) { r = blankArticle(); }, true},
        {"line ends, commas, '@' and umlauts in texts",
         [](ArticleRecord& r) {
             r.articleNumber = "1,2";
             r.package1 = "a\r\nb";
             r.value1 = "\n";
             r.description1 = "x\ry,";
             r.location = "@\x84\xe1";
             r.changeDate = ",,";
         },
         true},
        {"numbers of every form",
         [](ArticleRecord& r) {
             r.assemblyPrice = 1e-7f;
             r.price1 = -0.0f;
             r.price2 = 3.4028235e38f;
             r.price3 = NAN;
             r.quantity = -INFINITY;
             r.rZahl = -32768;
         },
         true},
        {"a tiny and a whole large number",
         [](ArticleRecord& r) {
             r.price1 = 1e-40f;
             r.quantity = 123456789.0f;
             r.rZahl = 32767;
         },
         true},
        {"a quote in a text", [](ArticleRecord&) {}, false},
        {"a quote at the start of the first text", [](ArticleRecord& r) { r.articleNumber = "\"1"; }, false},
        {"a quote at the end of the last text", [](ArticleRecord& r) { r.changeDate = "01.01.0\""; }, false},
        {"a text of one quote", [](ArticleRecord& r) { r.location = "\""; }, false},
        // Code 0, which the reader drops, in a long text and as a short one.
        {"code 0 inside a long text",
         [](ArticleRecord& r) { r.description2 = std::string("Metallschicht\0 1% 0,6W", 23); }, false},
        {"a text of code 0", [](ArticleRecord& r) { r.location = std::string("\0", 1); }, false},
    };
    for (const Case& c : cases) {
        ArticleRecord record = fullArticle();
        if (c.split) record.description1 = "Widerstand 1%";
        c.change(record);
        const std::string line = formatSortLine(record);
        FieldReader reader = FieldReader::fromText(line);
        const SortLine read = readSortLine(reader);
        const std::optional<SortLine> split = splitSortLine(line);
        ASSERT_EQ(split.has_value(), c.split) << c.what;
        if (split) {
            EXPECT_EQ(fieldsOf(*split), fieldsOf(read)) << c.what;
        }
    }
}

// The lines can also be written with their numbers as they read back, and
// split with those numbers instead of parsing: the same line and the same
// fields, numbers that only seven digits keep (1.1f * 3) among them.
TEST(SortLine, NumbersKeptWhileWritingAreWhatTheLineReadsAs) {
    const auto numberForms = [](ArticleRecord& r) {
        r.assemblyPrice = 1e-7f;
        r.price1 = -0.0f;
        r.price2 = 3.4028235e38f;
        r.price3 = NAN;
        r.quantity = -INFINITY;
        r.rZahl = -32768;
    };
    const auto inexact = [](ArticleRecord& r) {
        r.assemblyPrice = 1.1f * 3;
        r.price1 = 99.995f;
        r.price2 = 1e-40f;
        r.price3 = 0.1f + 0.2f;
        r.quantity = 123456789.0f;
        r.rZahl = 32767;
    };
    for (void (*change)(ArticleRecord&) : {+[](ArticleRecord&) {}, +numberForms, +inexact}) {
        ArticleRecord record = fullArticle();
        record.description1 = "Widerstand 1%";
        change(record);
        std::string line;
        SortLineNumbers numbers;
        appendSortLine(line, viewArticle(record), numbers);
        ASSERT_EQ(line, formatSortLine(record));
        const std::optional<SortLine> parsed = splitSortLine(line);
        const std::optional<SortLine> kept = splitSortLine(line, numbers);
        ASSERT_TRUE(parsed && kept) << line;
        EXPECT_EQ(fieldsOf(*kept), fieldsOf(*parsed)) << line;
    }
    // A line with a quote in a text is left to the reader all the same.
    std::string quoted;
    SortLineNumbers numbers;
    appendSortLine(quoted, viewArticle(fullArticle()), numbers);
    EXPECT_FALSE(splitSortLine(quoted, numbers));
}

// The quick ways of writing and splitting a line give what the general ones
// give: trimming as trimmedView trims, the line as formatFieldLine writes
// the trimmed texts and the numbers, the split as the reader reads.

TEST(SortLineForms, TextsTrimmedAsTrimmedViewTrimsThem) {
    // Every pattern of blanks and letters up to 12 bytes, then longer ones
    // at random, across the word edges of 8 and 16 bytes.
    std::vector<std::string> texts;
    for (std::size_t size = 0; size <= 12; ++size)
        for (std::uint32_t bits = 0; bits < (1u << size); ++bits) {
            std::string text(size, ' ');
            for (std::size_t i = 0; i < size; ++i)
                if (bits >> i & 1) text[i] = i % 2 ? 'x' : '\x84';
            texts.push_back(text);
        }
    std::mt19937 random(20261221);
    for (int i = 0; i < 20000; ++i) {
        std::string text(random() % 40, ' ');
        for (char& c : text)
            if (random() % 3 == 0) c = static_cast<char>('!' + random() % 90);
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        const std::string_view trimmed = sortLineText(text);
        ASSERT_EQ(trimmed, trimmedView(text)) << '[' << text << ']';
        ASSERT_TRUE(trimmed.empty() || (trimmed.data() >= text.data() && trimmed.data() + trimmed.size() <= text.data() + text.size()));
    }
}

// The line of a record, from its stored bytes and from a record whose texts
// have any length, is the general comma-separated line of its trimmed texts.
TEST(SortLineForms, LinesAreTheFieldLineOfTheTrimmedTexts) {
    const auto generalLine = [](const ArticleView& r) {
        const auto t = [](std::string_view text) { return trimmedView(text); };
        return formatFieldLine({t(r.articleNumber), t(r.package1), t(r.package2), t(r.value1), t(r.value2),
                                t(r.description1), t(r.description2), t(r.tag), r.assemblyPrice, t(r.supplier1),
                                t(r.orderNumber1), r.price1, t(r.supplier2), t(r.orderNumber2), r.price2,
                                t(r.supplier3), t(r.orderNumber3), r.price3, r.quantity, t(r.location),
                                static_cast<float>(r.rZahl), t(r.changeDate)});
    };
    const char alphabet[] = {' ', ' ', ' ', 'a', 'Z', '7', ',', '"', '\x84', '\xE1', '@', '\0', '\r', '\n', '\x1A', '-', '.'};
    std::mt19937 random(20261222);
    const auto randomText = [&](std::size_t longest) {
        std::string text(random() % (longest + 1), ' ');
        for (char& c : text) c = alphabet[random() % sizeof alphabet];
        return text;
    };
    const auto randomNumber = [&]() -> float {
        switch (random() % 5) {
            case 0: return static_cast<float>(static_cast<int>(random() % 20001) - 10000);
            case 1: return static_cast<float>(static_cast<int>(random() % 200001) - 100000) / 100.0f;
            case 2: return static_cast<float>(random() % 10000) / 100.0f * 1.1f;
            case 3: return std::bit_cast<float>(static_cast<std::uint32_t>(random()));
            default: return 0.0f;
        }
    };
    for (int i = 0; i < 20000; ++i) {
        ArticleRecord r = i == 0 ? fullArticle() : blankArticle();
        if (i > 0) {
            // Some texts much longer than a field, some quote-free lines.
            const std::size_t longest = i % 7 == 0 ? 40 : 16;
            for (std::string* text : {&r.articleNumber, &r.package1, &r.package2, &r.value1, &r.value2,
                                      &r.description1, &r.description2, &r.tag, &r.supplier1, &r.orderNumber1,
                                      &r.supplier2, &r.orderNumber2, &r.supplier3, &r.orderNumber3, &r.location,
                                      &r.changeDate}) {
                *text = randomText(longest);
                if (i % 2 == 0) std::replace(text->begin(), text->end(), '"', '\'');
            }
            for (float* number : {&r.assemblyPrice, &r.price1, &r.price2, &r.price3, &r.quantity})
                *number = randomNumber();
            r.rZahl = static_cast<std::int16_t>(random());
        }
        ASSERT_EQ(formatSortLine(r), generalLine(viewArticle(r))) << i;
        const ArticleBytes stored = encodeArticle(r);
        std::string fromBytes;
        appendSortLine(fromBytes, viewArticle(stored));
        ASSERT_EQ(fromBytes, generalLine(viewArticle(stored))) << i;
    }
}

// Split in place or read, a line gives the same fields; one without a quote
// or code 0 in a text is always split in place. Lines that another program
// changed (a byte put in or taken out anywhere) give the same fields too
// whenever they are split at all.
TEST(SortLineForms, SplitLinesAreWhatTheReaderReads) {
    const char alphabet[] = {' ', 'a', 'Z', '7', ',', '"', '\x84', '@', '\0', '\r', '\n', '\x1A', '-', '.', 'E'};
    std::mt19937 random(20261223);
    const auto randomText = [&](bool plain) {
        std::string text(random() % 20, ' ');
        for (char& c : text) {
            c = alphabet[random() % sizeof alphabet];
            if (plain && (c == '"' || c == '\0')) c = 'q';
        }
        return text;
    };
    const auto expectSplitAsRead = [](const std::string& line, bool mustSplit) {
        const std::optional<SortLine> split = splitSortLine(line);
        if (mustSplit) {
            ASSERT_TRUE(split) << line;
        }
        if (!split) return;
        FieldReader reader = FieldReader::fromText(line);
        ASSERT_EQ(fieldsOf(*split), fieldsOf(readSortLine(reader))) << line;
    };
    for (int i = 0; i < 20000; ++i) {
        const bool plain = i % 3 != 0;
        ArticleRecord r = blankArticle();
        for (std::string* text : {&r.articleNumber, &r.package1, &r.package2, &r.value1, &r.value2, &r.description1,
                                  &r.description2, &r.tag, &r.supplier1, &r.orderNumber1, &r.supplier2,
                                  &r.orderNumber2, &r.supplier3, &r.orderNumber3, &r.location, &r.changeDate})
            *text = randomText(plain);
        for (float* number : {&r.assemblyPrice, &r.price1, &r.price2, &r.price3, &r.quantity}) {
            const std::uint32_t bits = static_cast<std::uint32_t>(random());
            *number = random() % 2 ? std::bit_cast<float>(bits) : static_cast<float>(static_cast<int>(bits % 2000001) - 1000000) / 1000.0f;
        }
        r.rZahl = static_cast<std::int16_t>(random());
        const std::string line = formatSortLine(r);
        expectSplitAsRead(line, plain);
        std::string changed = line;
        const std::size_t at = random() % (changed.size() - 2);
        if (random() % 2)
            changed.erase(at, 1);
        else
            changed.insert(at, 1, "\", -.E0\r"[random() % 8]);
        if (FieldReader check = FieldReader::fromText(changed); [&] {
                try {
                    readSortLine(check);
                    return true;
                } catch (const FileFailure&) {
                    return false;
                }
            }())
            expectSplitAsRead(changed, false);
        else
            EXPECT_FALSE(splitSortLine(changed)) << changed;
    }
}

std::vector<std::string> sortedLines(const std::vector<std::string>& lines) {
    TextLines text;
    for (const std::string& line : lines) addLine(text, line + "\r\n");
    const std::string sorted = sortedText(text);
    std::vector<std::string> result;
    for (std::size_t start = 0; start < sorted.size();) {
        const std::size_t end = sorted.find("\r\n", start);
        result.push_back(sorted.substr(start, end - start));
        start = end + 2;
    }
    return result;
}

TEST(LineSort, AscendingInByteOrder) {
    // As the lines of the intermediate file begin: a quote, the article number.
    EXPECT_EQ(sortedLines({"\"9\",x", "\"100\",x", "\"11\",x", "\"10\",x", "\"1\",x"}),
              (std::vector<std::string>{"\"1\",x", "\"10\",x", "\"100\",x", "\"11\",x", "\"9\",x"}));
    // Upper case before lower case, umlauts (0x84, 0x8E) after both; a line
    // that begins another comes first.
    EXPECT_EQ(sortedLines({"\x8e", "b", "\x84", "B", "a", "ab", "A"}),
              (std::vector<std::string>{"A", "B", "a", "ab", "b", "\x84", "\x8e"}));
    // Lines alike in their first 8 bytes, a zero byte among them.
    EXPECT_EQ(sortedLines({"\"12345678B", "\"12345678A", "\"1234567", std::string("\"1234567\0", 9),
                           std::string("\"1234567\0\x01", 10)}),
              (std::vector<std::string>{"\"1234567", std::string("\"1234567\0", 9),
                                        std::string("\"1234567\0\x01", 10), "\"12345678A", "\"12345678B"}));
    EXPECT_EQ(sortedLines({}), std::vector<std::string>{});
}

TEST(LineSort, ALineKeepsTogetherWhateverItsTextHolds) {
    TextLines lines;
    addLine(lines, "\"b\"\r\n");
    addLine(lines, "\"a\r\nz\"\r\n");
    addLine(lines, "\"a\"\r\n");
    EXPECT_EQ(sortedText(lines), "\"a\r\nz\"\r\n\"a\"\r\n\"b\"\r\n");
}

}  // namespace
