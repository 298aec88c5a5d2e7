// An import of rows as the export wrote them: rows that change nothing are
// known from their bytes, and still every check holds; an article file of
// more than a megabyte comes back with its one edit whatever the order of
// the rows.

#include <gmock/gmock.h>

#include <algorithm>

#include "exchange/exchange_fixture.h"

using ::testing::HasSubstr;

namespace {

// The sheet's header and its rows, each without its CR LF (the records of
// these tests hold none in their texts).
std::vector<std::string> lines(const std::string& csv) {
    std::vector<std::string> split;
    for (std::size_t at = 0; at < csv.size();) {
        const std::size_t end = csv.find("\r\n", at);
        split.push_back(csv.substr(at, end - at));
        at = end + 2;
    }
    return split;
}

std::string joined(const std::vector<std::string>& split) {
    std::string csv;
    for (const std::string& line : split) csv += line + "\r\n";
    return csv;
}

struct ExportedRows : ExchangeTest {
    std::vector<std::string> exported(int count) {
        std::vector<ArticleRecord> records;
        for (int n = 1; n <= count; ++n) records.push_back(sampleArticle(std::to_string(1000 + n), "10k", 0.082f, static_cast<float>(n)));
        file = storedRecords(records);
        dir.write("StArti32.txt", file);
        EXPECT_EQ(run({"export", "lager.csv"}), 0) << err;
        return lines(dir.read("lager.csv"));
    }
    std::string file;
};

TEST_F(ExportedRows, ChecksHoldForRowsAsExported) {
    const std::vector<std::string> sheet = exported(2);
    const std::string newRow = ";\"1001\";\"\";\"\";\"\";\"\";\"\";\"\";\"ST29\";0;\"\";\"\";0;\"\";\"\";0;\"\";\"\";0;0;\"\";0;\"\"";
    const struct {
        std::vector<std::string> rows;
        const char* expected;
    } cases[] = {
        {{sheet[0], sheet[1], sheet[2], sheet[1]}, "Zeile 4: Spalte A (Satz): Satz 1 steht schon in Zeile 2"},
        // Found by its article number: the record of row 2.
        {{sheet[0], sheet[1], sheet[2], newRow}, "Zeile 4: Spalte B (Artikel Nr.): Satz 1 steht schon in Zeile 2"},
        {{sheet[0], sheet[2], "3" + sheet[2].substr(1)}, "Zeile 3: Spalte A (Satz): Satz 3 gibt es nicht, die Datei hat 2 Sätze"},
    };
    for (const auto& [rows, expected] : cases) {
        dir.write("lager.csv", joined(rows));
        EXPECT_EQ(run({"import", "lager.csv"}), 1);
        EXPECT_THAT(err, HasSubstr(expected));
        EXPECT_TRUE(articles() == file);
    }
}

TEST_F(ExportedRows, AnEditInALargeFileComesBackInAnyOrderOfRows) {
    // 5000 records: more than a megabyte, read in more than one piece.
    const std::vector<std::string> sheet = exported(5000);
    std::string expected = file;
    ArticleRecord edited = stored(4500);
    edited.price1 = 0.09f;
    const ArticleBytes bytes = encodeArticle(edited);
    std::copy(bytes.begin(), bytes.end(), expected.begin() + 4499 * articleRecordSize);

    std::vector<std::string> rows(sheet.begin() + 1, sheet.end());
    const std::size_t price = rows[4499].find(";0,082;");
    ASSERT_NE(price, std::string::npos);
    rows[4499].replace(price, 7, ";0,09;");
    for (const bool reversed : {false, true}) {
        dir.write("StArti32.txt", file);
        if (reversed) std::reverse(rows.begin(), rows.end());
        rows.insert(rows.begin(), sheet[0]);
        dir.write("lager.csv", joined(rows));
        rows.erase(rows.begin());
        ASSERT_EQ(run({"import", "lager.csv"}), 0) << err;
        EXPECT_THAT(out, HasSubstr("Satz 4500 (Artikel 5500): Preis 1 \"0,082\" -> \"0,09\"\n1 Sätze geändert"));
        EXPECT_TRUE(articles() == expected) << (reversed ? "reversed" : "in order");
    }
}

}  // namespace
