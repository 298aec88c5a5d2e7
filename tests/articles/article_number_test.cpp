/*
 * Checks findArticleNumber, which searches the article file for a typed number, and
 * nextArticleNumber, which proposes the number after a stored one. The search answers in two
 * places, its result and the record buffer passed to it, so lookUp returns both after running one
 * search on a freshly written file. A record without the expected tag ends the search with a
 * ProgramEnd exception, and that test therefore opens the file itself.
 */
#include "articles/article_number.h"

#include <gtest/gtest.h>

#include "platform/failures.h"
#include "console/text_ops.h"
#include "support/article_store.h"

namespace {

// A different package for each record shows later which record the buffer holds.
ArticleRecord numbered(const std::string& number, const std::string& package = "0805") {
    return keyedArticle(number, package, "10k");
}

struct Lookup {
    NumberLookup result;
    ArticleRecord buffer;
};

Lookup lookUp(const std::vector<ArticleRecord>& records, const std::string& numberText) {
    TempDir dir;
    storeArticles(dir, records);
    // Declared after dir, the file is destroyed before the directory it lies in.
    ArticleFile file = openArticleFile(dir.path);
    Lookup lookup{{}, blankArticle()};
    // This marker survives only if the search reads no record into the buffer.
    lookup.buffer.package1 = "before";
    lookup.result = findArticleNumber(file, numberText, lookup.buffer);
    return lookup;
}

TEST(FindArticleNumber, MatchesTheTrimmedNumbersOrSaAndTheRecordNumber) {
    std::vector<ArticleRecord> records;
    for (int r = 1; r <= 9; ++r) records.push_back(numbered("A" + std::to_string(r), "P" + std::to_string(r)));
    records[2].articleNumber = "  0815 ";  // blanks at both ends are not part of the number
    records[4].articleNumber = "";          // a blank article number
    records[5].articleNumber = "A1";        // the same number again: the first one wins
    records[7].articleNumber = "1234567890123";  // the full width
    struct Case {
        std::string typed;
        int record;  // 0: not found
    };
    // "sa 7" names the record by position, although its article number is "A7". The prefix must be
    // in small letters with exactly one blank before the number, and "sa 10" fails because there
    // are nine records. "123456789012" lacks the last digit of record 8, and a mere beginning is
    // no match.
    const Case cases[] = {
        {"A1", 1},    {"0815", 3},  {"", 5},      {"sa 7", 7}, {"sa 9", 9}, {"sa7", 0},   {"sa 10", 0},
        {"SA 7", 0},  {"a1", 0},    {"sa  7", 0}, {"1234567890123", 8}, {"123456789012", 0},
        // The typed number without blanks at either end, as a new article stores it.
        {" A1", 1},   {"A1  ", 1},  {" 0815 ", 3}, {"   ", 5},  {" sa 7 ", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("typed \"" + c.typed + "\"");
        const Lookup lookup = lookUp(records, c.typed);
        EXPECT_EQ(lookup.result.found, c.record != 0);
        EXPECT_EQ(lookup.result.recordNumber, c.record);
        // The buffer holds the record the search ended on: the match, else the last one.
        EXPECT_EQ(lookup.buffer.package1, fitField("P" + std::to_string(c.record ? c.record : 9), 14));
    }
}

TEST(FindArticleNumber, ReadsPastThePiecesItTakesAtATime) {
    std::vector<ArticleRecord> records;
    for (int r = 1; r <= 9000; ++r) records.push_back(numbered("N" + std::to_string(r), "P" + std::to_string(r)));
    // The numbers lie on both sides of the borders between pieces of 4096 records, and 9000 is the
    // end of the incomplete last piece.
    for (const int r : {4096, 4097, 8192, 8193, 9000}) {
        const Lookup lookup = lookUp(records, "N" + std::to_string(r));
        EXPECT_EQ(lookup.result.recordNumber, r);
        EXPECT_EQ(lookup.buffer.package1, fitField("P" + std::to_string(r), 14));
    }
    EXPECT_EQ(lookUp(records, "sa 8193").result.recordNumber, 8193);
    EXPECT_EQ(lookUp(records, "nothing").buffer.package1, fitField("P9000", 14));
}

TEST(FindArticleNumber, NoRecordsLeaveTheBufferAsItIs) {
    // An empty number would match a blank article number, so only the lack of records makes this
    // search fail.
    const Lookup lookup = lookUp({}, "");
    EXPECT_FALSE(lookup.result.found);
    EXPECT_EQ(lookup.buffer.package1, "before");
}

TEST(FindArticleNumber, ARecordWithoutTheTagEndsTheSearchOnlyWhenItIsReached) {
    std::vector<ArticleRecord> records = {numbered("A1"), numbered("A2"), numbered("A3")};
    records[1].tag = "ST28";
    // The match in record 1 ends the search before record 2 and its wrong tag are reached.
    EXPECT_EQ(lookUp(records, "A1").result.recordNumber, 1);
    // "A2" is the number of the bad record itself: the tag is tested before a match counts.
    for (const std::string typed : {"A3", "A2", "nothing"}) {
        TempDir dir;
        storeArticles(dir, records);
        const std::string before = dir.read("StArti32.txt");
        ArticleFile file = openArticleFile(dir.path);
        ArticleRecord buffer = blankArticle();
        try {
            findArticleNumber(file, typed, buffer);
            ADD_FAILURE() << "no end for " << typed;
        } catch (const ProgramEnd& end) {
            // The blank after the 2 keeps a message about record 20 or 21 from passing.
            EXPECT_NE(std::string(end.what()).find("StArti32.txt: Datensatz 2 "), std::string::npos) << end.what();
        }
        EXPECT_EQ(dir.read("StArti32.txt"), before);
    }
}

TEST(NextArticleNumber, OneMoreThanTheNumberTheArticleNumberBeginsWith) {
    // Blanks inside are skipped, so "1 2" reads as 12 and gives 13, and reading stops at the first
    // character that cannot belong to a number. Without a leading number the value is 0 and the
    // result "1". An exponent counts, "1E3" being 1000, and 9999999 plus one comes out as "1E+07".
    const std::pair<std::string, std::string> cases[] = {
        {"0815         ", "816"}, {"A12          ", "1"},     {"9999999      ", "1E+07"},
        {"             ", "1"},   {"12.5         ", "13.5"},  {"-3           ", "-2"},
        {"1 2          ", "13"},  {"4711-B       ", "4712"},  {"1E3          ", "1001"},
        {"0000000000019", "20"},  // every character of the full width counts
    };
    for (const auto& [stored, next] : cases) EXPECT_EQ(nextArticleNumber(stored), next) << stored;
}

}  // namespace
