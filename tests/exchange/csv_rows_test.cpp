// CSV read into rows: the quoting of RFC 4180 and what spreadsheet programs
// make of it, rows that stand across the pieces a file is read in, and rows
// a taker knows from their bytes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/csv_form.h"
#include "support/temp_dir.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows rowsOf(const std::vector<SheetRow>& sheet) {
    Rows rows;
    for (const SheetRow& row : sheet) {
        rows.emplace_back();
        for (const SheetCell& cell : row) rows.back().push_back(cell.text);
    }
    return rows;
}

Rows csvRows(std::string_view bytes) {
    std::vector<SheetRow> sheet;
    int expected = 0;
    readCsvBytes(bytes, [&](int number, const SheetRow& row) {
        EXPECT_EQ(number, ++expected);
        sheet.push_back(row);
    });
    return rowsOf(sheet);
}

TEST(CsvRows, QuotingAsSpreadsheetsWriteIt) {
    const struct {
        const char* bytes;
        Rows rows;
    } cases[] = {
        {"a;b\r\nc;d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"\"x \"\"y\"\" z\";\"\";w\r\n", {{"x \"y\" z", "", "w"}}},
        {"\"line\r\nbreak\";2\r\n", {{"line\r\nbreak", "2"}}},
        {"\"a\"b;c\r\n", {{"ab", "c"}}},          // text behind the closing quote is kept
        {"\"a\"\r;b\r\n", {{"a", "b"}}},
        {"a\"b;c\r\n", {{"a\"b", "c"}}},          // a quote inside an unquoted field
        {"a\rb;c\r\n", {{"a\rb", "c"}}},
        {"a;\r\n;\n", {{"a", ""}, {"", ""}}},
        {"a;b", {{"a", "b"}}},                    // no line end after the last row
        {"\"open;\r\nend", {{"open;\r\nend"}}},  // a quote never closed
        {"a\r\n\r\nb\r\n", {{"a"}, {""}, {"b"}}},
        {"a\tb\tc;d\r\n1\t2;3\r\n", {{"a", "b", "c;d"}, {"1", "2;3"}}},
        {"a,b;c,d\r\n1,2;3,4\r\n", {{"a", "b;c", "d"}, {"1", "2;3", "4"}}},
        {"\xEF\xBB\xBF\"Gr\xC3\xB6\xC3\x9F" "e\";x\r\n", {{"Größe", "x"}}},
        {"Gr\xF6\xDF" "e;x\r\n", {{"Größe", "x"}}},  // no UTF-8: Windows-1252
    };
    for (const auto& [bytes, rows] : cases) EXPECT_EQ(csvRows(bytes), rows) << bytes;
}

TEST(CsvRows, RowsAcrossThePiecesOfAFileAsInOne) {
    // The file is read a megabyte at a time: the rows with the quotes, line
    // breaks and UTF-8 sequences stand across the first piece's end at each
    // of these places.
    const std::string tricky = "\"a\"\"b\";\"x\r\ny\"\r\n\"c\"d;Größe µ\r\n\"\"\"\";\"\"\r\n";
    const std::string header = "\xEF\xBB\xBF\"Satz\";\"Artikelbezeichnung 1\"\r\n1;\"";
    TempDir dir;
    for (std::size_t before = 0; before <= tricky.size(); ++before) {
        const std::size_t filler = (std::size_t{1} << 20) - before - header.size() - 3;
        const std::string bytes = header + std::string(filler, 'z') + "\"\r\n" + tricky;
        dir.write("rows.csv", bytes);
        std::vector<SheetRow> sheet;
        readCsvRows(dir.file("rows.csv"), [&](int, const SheetRow& row) { sheet.push_back(row); });
        ASSERT_EQ(rowsOf(sheet), csvRows(bytes)) << before;
    }
}

TEST(CsvRows, RowsTheTakerKnowsFromTheirBytesAreNotSplit) {
    std::vector<std::pair<int, std::vector<std::string>>> split;
    std::vector<int> known;
    const auto take = [&](int number, const SheetRow& row) { split.emplace_back(number, rowsOf({row})[0]); };
    const auto recognise = [&](int number, std::string_view bytes) -> std::size_t {
        if (!bytes.starts_with("known;")) return 0;
        known.push_back(number);
        return bytes.find('\n') + 1;
    };
    readCsvBytes("Satz;Wert\r\nknown;1\r\n2;\"known;\"\r\nknown;3\r\n4;x", take, recognise);
    EXPECT_EQ(known, (std::vector<int>{2, 4}));
    EXPECT_EQ(split, (std::vector<std::pair<int, std::vector<std::string>>>{
                         {1, {"Satz", "Wert"}}, {3, {"2", "known;"}}, {5, {"4", "x"}}}));
    // Only a UTF-8 sheet with ';' between fields is asked.
    known.clear();
    readCsvBytes("Satz,Wert\r\nknown;1\r\n", take, recognise);
    readCsvBytes("Satz;Wert\r\nknown;\xE4\r\n", take, recognise);
    EXPECT_TRUE(known.empty());
}

}  // namespace
