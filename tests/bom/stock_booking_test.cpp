// The stock booking of a run: what it takes out of which record, what it
// writes (only the records it changes, each after its journal line), and
// the article files it refuses.

#include "bom/stock_booking.h"

#include <gtest/gtest.h>

#include "articles/article_file_check.h"
#include "articles/stocked_article.h"
#include "platform/failures.h"
#include "support/article_store.h"

namespace {

// Each test starts with its own article file of five records. Record numbers count from 1 and the
// vector from 0, so record n is records[n - 1]. The vector keeps what the file held before the
// booking and is the base for the expected bytes.
struct StockBookingTest : ::testing::Test {
    TempDir dir;
    std::vector<ArticleRecord> records;

    void SetUp() override {
        // The quantity is ten times the record number, so record 4 starts with 40 and a mixed-up
        // record shows in the result. The change date is older than any booking date below, which
        // makes a touched record visible.
        for (int n = 1; n <= 5; ++n)
            records.push_back(stockedArticle({.articleNumber = "A" + std::to_string(n), .value1 = "V" + std::to_string(n),
                                              .quantity = 10.0f * static_cast<float>(n), .changeDate = "01.01.05"}));
        storeArticles(dir, records);
    }

    // Record 0 stands for no article and leaves the match at its defaults. Otherwise the match
    // carries the encoded bytes and the trimmed number of that record as SetUp stored it. The
    // count comes from the names, so a test that wants a group not fitted sets it to 0 afterwards.
    RunGroup group(std::vector<std::string> names, int record) const {
        RunGroup g;
        g.names = std::move(names);
        g.value = "x";
        g.package = "0805";
        g.groupCount = static_cast<int>(g.names.size());
        if (record != 0) {
            g.match.found = 1;
            g.match.recordNumber = record;
            const ArticleRecord& article = records[static_cast<std::size_t>(record - 1)];
            g.match.stored = encodeArticle(article);
            g.match.matchedArticleNumber = trimBlanks(article.articleNumber, Trim::Right);
        }
        return g;
    }

    ArticleRecord stored(int n) const {
        const std::string bytes = dir.read("StArti32.txt");
        return decodeArticle(std::span<const char, articleRecordSize>(
            bytes.data() + static_cast<std::size_t>(n - 1) * articleRecordSize, articleRecordSize));
    }
};

// A record's need is the sum of its groups' counts times the factor. Articles stand in the order
// in which the groups first name them, here records 2, 4 and 1. C7 and C8 join the entry that C1
// opened, so record 4 needs 1 x 3 + 2 x 3 = 9. J1 has no match, but being not fitted it is not
// listed as without article either.
TEST_F(StockBookingTest, FactorThreeLeavesExactQuantitiesAndDates) {
    RunGroup notFitted = group({"R9"}, 5);
    notFitted.notFitted = true;
    notFitted.groupCount = 0;
    RunGroup unmatchedNotFitted = group({"J1"}, 0);
    unmatchedNotFitted.notFitted = true;
    const std::vector<RunGroup> groups = {
        group({"R1", "R2"}, 2),        // 20 - 2 x 3
        group({"C1"}, 4),              // 40 - 3, and below with C7: 40 - 3 - 6
        group({"X1", "X2"}, 0),        // no article
        group({"C7", "C8"}, 4),
        notFitted,                     // matched, but nothing is taken
        unmatchedNotFitted,
        group({"D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8"}, 1),  // 10 - 24: below zero
    };
    const BookingPlan plan = planBooking(groups, 3);
    ASSERT_EQ(plan.articles.size(), 3u);
    EXPECT_EQ(plan.articles[1].recordNumber, 4);
    EXPECT_EQ(plan.articles[1].need, 9);
    EXPECT_EQ(plan.articles[1].groups.size(), 2u);
    ASSERT_EQ(plan.withoutArticle.size(), 1u);
    EXPECT_EQ(plan.withoutArticle[0]->names.front(), "X1");

    const std::vector<BookedArticle> booked =
        bookPlan(dir.path, plan, bookingSource("NETZ", 3), fixedClock(2006, 6, 24, 14, 30, 5), "24.06.2006");
    ASSERT_EQ(booked.size(), 3u);
    EXPECT_EQ(booked[2].articleNumber, "A1");
    EXPECT_EQ(booked[2].oldQuantity, 10);
    EXPECT_EQ(booked[2].newQuantity, -14);

    // The comparison covers the whole file, so records 3 and 5 must keep every byte, the old date
    // included. The booking date is shortened to 24.06.06 in a record and stands in full in the
    // journal, whose lines follow the plan and not the record numbers.
    std::vector<ArticleRecord> expected = records;
    expected[1].quantity = 14;
    expected[3].quantity = 31;
    expected[0].quantity = -14;
    for (const int n : {0, 1, 3}) expected[static_cast<std::size_t>(n)].changeDate = "24.06.06";
    std::string bytes;
    for (const ArticleRecord& record : expected) bytes += storedBytes(record);
    EXPECT_EQ(dir.read("StArti32.txt"), bytes);
    EXPECT_EQ(dir.read("StJourn.txt"),
              "\"24.06.2006\",\"14:30:05\",2,\"A2\",20,-6,14,\"abbuchen NETZ x3\"\r\n"
              "\"24.06.2006\",\"14:30:05\",4,\"A4\",40,-9,31,\"abbuchen NETZ x3\"\r\n"
              "\"24.06.2006\",\"14:30:05\",1,\"A1\",10,-24,-14,\"abbuchen NETZ x3\"\r\n");
}

// The factor follows the x directly, with no blank for a positive sign and no zero before the
// point.
TEST_F(StockBookingTest, FactorsInTheJournalsSource) {
    EXPECT_EQ(bookingSource("NETZ", 1), "abbuchen NETZ x1");
    EXPECT_EQ(bookingSource("PLATINE1", 0.5f), "abbuchen PLATINE1 x.5");
    EXPECT_EQ(bookingSource("A", -2), "abbuchen A x-2");
}

// A plan without articles must not even leave an empty journal behind.
TEST_F(StockBookingTest, NothingToBookWritesNothing) {
    const std::string before = dir.read("StArti32.txt");
    const BookingPlan plan = planBooking({group({"X1"}, 0)}, 3);
    EXPECT_TRUE(bookPlan(dir.path, plan, "abbuchen N x3", Clock{}, "24.06.2006").empty());
    EXPECT_EQ(dir.read("StArti32.txt"), before);
    EXPECT_FALSE(dir.exists("StJourn.txt"));
}

// Without its journal line no record changes.
TEST_F(StockBookingTest, AJournalThatCannotBeWrittenStopsBeforeTheFirstRecord) {
    const std::string before = dir.read("StArti32.txt");
    // A directory of the journal's name makes opening the journal fail. The group does match
    // record 2, so a booking that wrote the record first would leave 19 instead of 20 and fail the
    // comparison.
    std::filesystem::create_directory(dir.file("StJourn.txt"));
    const BookingPlan plan = planBooking({group({"R1"}, 2)}, 1);
    EXPECT_THROW(bookPlan(dir.path, plan, "abbuchen N x1", Clock{}, "24.06.2006"), FileFailure);
    EXPECT_EQ(dir.read("StArti32.txt"), before);
}

// The damaged records lie near and at the end of 4100, so a check that looked only at the first
// records would miss them.
TEST(ArticleFileCheckTest, WholeFilesOnly) {
    struct Case {
        std::string name;
        int damaged;      // record without its tag, 0 for none
        std::string tail;  // bytes after the last whole record
        std::string reason;  // "" when the file is whole
    };
    // The literal is split after \x84 where a "d" follows, because a hex escape takes in every hex
    // digit behind it; the "n" in the other texts ends it by itself.
    const Case cases[] = {
        {"whole", 0, "", ""},
        {"a partial record at the end", 0, std::string(100, 'x'),
         "100 Bytes hinter dem letzten ganzen Datensatz, die Datei ist unvollst\x84ndig"},
        {"one byte at the end", 0, "S", "1 Bytes hinter dem letzten ganzen Datensatz, die Datei ist unvollst\x84ndig"},
        {"a record without its tag", 4097, "", "Datensatz 4097 ist besch\x84" "digt (ohne Kennung \"ST29\")"},
        {"the last record without its tag", 4100, "", "Datensatz 4100 ist besch\x84" "digt (ohne Kennung \"ST29\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::vector<ArticleRecord> records = numberedArticles(4100);
        if (c.damaged != 0) records[static_cast<std::size_t>(c.damaged - 1)].tag = "ST28";
        storeArticles(dir, records, c.tail);
        if (c.reason.empty()) {
            EXPECT_NO_THROW(requireWholeArticleFile(dir.path));
            continue;
        }
        try {
            requireWholeArticleFile(dir.path);
            // ADD_FAILURE lets the remaining cases run, where FAIL would leave the test.
            ADD_FAILURE() << "accepted";
        } catch (const FileFailure& failure) {
            EXPECT_EQ(failure.what(), c.reason);
            EXPECT_EQ(failure.path, dir.file("StArti32.txt").string());
        }
    }
    // A missing file is refused too, and the check must not create it.
    TempDir empty;
    EXPECT_THROW(requireWholeArticleFile(empty.path), FileFailure);
    EXPECT_FALSE(empty.exists("StArti32.txt"));
}

}  // namespace
