/*
 * Runs the stock value display against article files written for each test and checks what it
 * leaves in screen row 12: the sum of quantity times first price, and the number of records. The
 * fixture ties a temporary directory, a scripted terminal and a program working in that directory
 * together. A test stores its articles first, then calls showStockValue, then reads the row back
 * from the console frame. Offsets into the row count from 0, so substr(34) starts at column 35,
 * where the ten-character total stands.
 */
#include "articles/stock_value.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "console/text_ops.h"
#include "platform/codepage.h"
#include "platform/script_terminal.h"
#include "support/article_store.h"
#include "support/screen_text.h"

namespace {

struct StockValueTest : ::testing::Test {
    TempDir dir;
    ScriptTerminal terminal;
    Program program{terminal, fixedClock(2006, 6, 24), dir.path};

    std::string row12() const { return screenRow(program.console.frame(), 12); }
    std::string colours12() const { return colourMap(program.console.frame(), 12); }
};

ArticleRecord stocked(float quantity, float price1) {
    ArticleRecord record = keyedArticle("1", "0805", "10k");
    record.quantity = quantity;
    record.price1 = price1;
    // Neither the other prices nor the assembly price count.
    record.price2 = 1000;
    // These large prices would make a total that included them wrong at once: a single record
    // would add thousands.
    record.price3 = 1000;
    record.assemblyPrice = 1000;
    return record;
}

TEST_F(StockValueTest, EmptyFileShowsZeroAndNoCounter) {
    showStockValue(program);
    EXPECT_EQ(row12().substr(34), "      0.00 Euro   bei         'Artikel'" + std::string(7, ' '));
    EXPECT_EQ(colours12().substr(34, 21), std::string(10, 'R') + std::string(11, '.'));
    EXPECT_EQ(colours12().substr(64, 9), std::string(9, '.'));
    EXPECT_TRUE(dir.exists("StArti32.txt"));  // a missing file is created empty
    // With no record to read, the tag in the record buffer is four blanks after the run.
    EXPECT_EQ(program.recordBuffer.tag, "    ");
}

TEST_F(StockValueTest, SumsQuantityTimesFirstPriceOverEveryRecordWhateverItsTag) {
    std::vector<ArticleRecord> records(122, stocked(2, 5));
    // A foreign tag and a blank one are both counted. If these two records were skipped, the total
    // would be 1214.50 and the count 121.
    records[10].tag = "XXXX";
    records[11].tag = "    ";
    records.push_back(stocked(29, 0.5f));
    records.back().package1 = "last";
    storeArticles(dir, records, "partial tail");
    showStockValue(program);
    // 122 x 10 + 14.5 over 123 records.
    EXPECT_EQ(row12().substr(34), "   1234.50 Euro   bei     123 'Artikel'" + std::string(7, ' '));
    // From offset 59 five cells are coloured: the sign place, the digits of 123 and the blank
    // after them. 'Artikel' from offset 64 is not.
    EXPECT_EQ(colours12().substr(34, 31), std::string(10, 'R') + std::string(11, '.') + "...." + "RRRRR" + ".");
    EXPECT_EQ(colours12().substr(64, 10), std::string(10, '.'));
    // The buffer still holds the last record after the run, with its text at the full field width
    // of 14.
    EXPECT_EQ(program.recordBuffer.package1, fitField("last", 14));
    EXPECT_EQ(program.console.foreground(), 7);
}

TEST_F(StockValueTest, NegativeQuantitiesAndManyRecords) {
    // Multiples of 0.25 of this size are exact in single precision, so the expected total does not
    // depend on rounding: 1249.75 - 2000 = -750.25.
    std::vector<ArticleRecord> records(5000, stocked(1, 0.25f));
    records[0] = stocked(-1000, 2);
    storeArticles(dir, records);
    const int presentsBefore = terminal.presents();
    showStockValue(program);
    // 4999 x 0.25 - 2000, summed in single precision.
    EXPECT_EQ(row12().substr(34, 10), "   -750.25");
    // "'Artikel'" at column 65 covers the blank after a four-digit count.
    EXPECT_EQ(row12().substr(59, 15), " 5000'Artikel' ");
    // The counter is shown while it counts, but not once per record.
    const int presents = terminal.presents() - presentsBefore;
    EXPECT_GE(presents, 1);
    // Fewer than 50 screen updates for 5000 records means less than one per hundred records on
    // average.
    EXPECT_LT(presents, 50);
}

TEST(StockValueCounter, EndsOnTheRecordCountInPrintForm) {
    // Counts on both sides of each carry; "'Artikel'" at column 65 covers
    // the blank after a four-digit count and follows a longer one.
    const std::pair<int, std::string> cases[] = {
        {1, " 1   'Artikel' "},     {9, " 9   'Artikel' "},     {10, " 10  'Artikel' "},
        {11, " 11  'Artikel' "},    {99, " 99  'Artikel' "},    {100, " 100 'Artikel' "},
        {101, " 101 'Artikel' "},   {999, " 999 'Artikel' "},   {1000, " 1000'Artikel' "},
        {1001, " 1001'Artikel' "},  {4097, " 4097'Artikel' "},  {8193, " 8193'Artikel' "},
        {9999, " 9999'Artikel' "},  {10000, " 10000'Artikel'"}, {12289, " 12289'Artikel'"},
    };
    // Each count gets its own directory, terminal and program, so neither records nor screen text
    // of the previous count can show through in the 15 cells compared.
    for (const auto& [count, counter] : cases) {
        TempDir dir;
        ScriptTerminal terminal;
        Program program{terminal, fixedClock(2006, 6, 24), dir.path};
        storeArticles(dir, std::vector<ArticleRecord>(static_cast<std::size_t>(count), stocked(1, 1)));
        showStockValue(program);
        const std::string row = screenRow(program.console.frame(), 12);
        EXPECT_EQ(row.substr(59, 15), counter) << count;
    }
}

TEST_F(StockValueTest, TotalIsSummedInSinglePrecision) {
    // 0.1 added 10000 times in single precision is not 1000.
    storeArticles(dir, std::vector<ArticleRecord>(10000, stocked(1, 0.1f)));
    // The expected total repeats the additions in float, because the error depends on rounding
    // after each step; multiplying 10000 by 0.1f once would give another value.
    float total = 0;
    for (int i = 0; i < 10000; ++i) total += 1.0f * 0.1f;
    showStockValue(program);
    char expected[16];
    std::snprintf(expected, sizeof expected, "%10.2f", static_cast<double>(total));
    EXPECT_EQ(row12().substr(34, 10), expected);
    // The rounding error must be visible at two decimals. A sum kept in double would print 1000.00
    // and fail here.
    EXPECT_NE(row12().substr(34, 10), "   1000.00");
}

}  // namespace
