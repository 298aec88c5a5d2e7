// The sorted intermediate file of the print lists, put together window by
// window from the unsorted one in the order of the article numbers: byte for
// byte what sorting all lines as text gives, however small the windows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "articles/article_file.h"
#include "articles/line_sort.h"
#include "articles/number_order.h"
#include "articles/sort_line.h"
#include "articles/sorted_file.h"
#include "platform/failures.h"
#include "platform/file_io.h"
#include "support/temp_dir.h"

namespace {

ArticleRecord numbered(std::string number, std::string package = "") {
    ArticleRecord record = blankArticle();
    record.articleNumber = std::move(number);
    record.package1 = std::move(package);
    return record;
}

// Numbers whose order as text is easy to get wrong: a number that begins
// another (with a byte below and above the closing quote after it), blanks
// trimmed to nothing, bytes above 127 and code 0, quotes, numbers alike in
// their first 8 and 12 bytes, and the same number several times with lines
// of different length in reverse order of their whole text.
std::vector<ArticleRecord> awkwardRecords() {
    std::vector<ArticleRecord> records;
    for (const char* number : {"9", "10", "100", "11", "1", "1!", "1 2", "1#", "", "   ", "\x8e" "1", "\x84", "A\"B",
                               "A\"", "A", "A\"\"", "1234567890123", "1234567890124", "123456789012", "12345678901",
                               "12345678", "123456789"})
        records.push_back(numbered(number));
    records.push_back(numbered(std::string("1\0", 2)));
    records.push_back(numbered("10", "SOT23"));
    records.push_back(numbered("10", "DIL8"));
    records.push_back(numbered("", "Z"));
    records.push_back(numbered("10", "DIL"));
    records.push_back(numbered("1234567890123", "B"));
    records.push_back(numbered("1234567890123", "A"));
    return records;
}

struct Unsorted {
    std::string text;
    TextLines lines;
    std::vector<std::uint16_t> lengths;
    NumberKeys keys;
    std::vector<std::string> numbers;
};

Unsorted unsortedLines(const std::vector<ArticleRecord>& records) {
    Unsorted unsorted;
    for (const ArticleRecord& record : records) {
        const std::string line = formatSortLine(record);
        unsorted.text += line;
        addLine(unsorted.lines, line);
        unsorted.lengths.push_back(static_cast<std::uint16_t>(line.size()));
        const std::string_view number = sortLineText(viewArticle(record).articleNumber);
        addNumberKey(unsorted.keys, number);
        unsorted.numbers.emplace_back(number);
    }
    return unsorted;
}

std::string sortedFile(const TempDir& dir, const Unsorted& unsorted, NumberOrder order, std::size_t windowBytes) {
    dir.write("unsorted", unsorted.text);
    SortedPlaces places = placeLines(std::move(order), unsorted.lengths);
    writeSortedFile(dir.file("unsorted"), dir.file("sorted"), places, unsorted.lengths,
                    FileForReading(dir.file("unsorted")).version(), windowBytes);
    // The lengths by place follow the lines, as the lists read them.
    const std::string sorted = dir.read("sorted");
    std::size_t at = 0;
    for (const std::uint16_t length : places.lengths) {
        EXPECT_EQ(sorted.substr(at + length - 2, 2), "\r\n");
        at += length;
    }
    EXPECT_EQ(at, sorted.size());
    return sorted;
}

TEST(SortedFile, WindowByWindowAsAllLinesSortedAsText) {
    const TempDir dir;
    const Unsorted unsorted = unsortedLines(awkwardRecords());
    const std::string expected = sortedText(unsorted.lines);
    ASSERT_FALSE(unsorted.keys.overlong);
    // One line a window (the runs of one number excepted), a few, all.
    for (const std::size_t window : {std::size_t{1}, std::size_t{300}, sortWindowBytes}) {
        Unsorted copy = unsortedLines(awkwardRecords());
        EXPECT_EQ(sortedFile(dir, copy, orderByNumber(std::move(copy.keys)), window), expected) << window;
    }
    // Numbers too long for a key, compared whole.
    EXPECT_EQ(sortedFile(dir, unsorted, orderByNumber(unsorted.numbers), 300), expected);
}

TEST(SortedFile, NumbersTooLongForAKeyAreComparedWhole) {
    std::vector<ArticleRecord> records = awkwardRecords();
    records.push_back(numbered("\"\"\"\"\"\"\"\"\"\"\"\"\""));
    records.push_back(numbered("\"\"\"\"\"\"\"\"\"\"\"\"!"));
    records.push_back(numbered("\"\"\"\"\"\"\"\"\"\"\"\""));
    const Unsorted unsorted = unsortedLines(records);
    EXPECT_TRUE(unsorted.keys.overlong);
    const TempDir dir;
    EXPECT_EQ(sortedFile(dir, unsorted, orderByNumber(unsorted.numbers), 300), sortedText(unsorted.lines));
}

TEST(SortedFile, NoLinesGiveAnEmptyFile) {
    const TempDir dir;
    Unsorted unsorted = unsortedLines({});
    EXPECT_EQ(sortedFile(dir, unsorted, orderByNumber(std::move(unsorted.keys)), 300), "");
}

// An unsorted file that another run has written since this one wrote it
// is not taken for this run's.
TEST(SortedFile, AnUnsortedFileWrittenSinceFails) {
    const TempDir dir;
    Unsorted unsorted = unsortedLines(awkwardRecords());
    dir.write("unsorted", unsorted.text);
    const FileVersion written = FileForReading(dir.file("unsorted")).version();
    dir.write("unsorted", unsorted.text + unsorted.text);
    SortedPlaces places = placeLines(orderByNumber(std::move(unsorted.keys)), unsorted.lengths);
    try {
        writeSortedFile(dir.file("unsorted"), dir.file("sorted"), places, unsorted.lengths, written);
        FAIL() << "the changed file was taken";
    } catch (const FileFailure& failure) {
        EXPECT_STREQ(failure.what(), "Datei wird benutzt");
        EXPECT_EQ(failure.path, dir.file("unsorted").string());
    }
}

}  // namespace
