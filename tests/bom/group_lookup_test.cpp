/*
 * Runs lookUpGroup over article files written to a temporary directory and holds it to the
 * behaviour of a record-by-record scan. A test stores its records, builds a lookup over that
 * directory with a list of keys, then asks by key number, with -1 standing for an empty value. The
 * caller's buffer is part of the contract: it must end up as a scan would leave it, so it is
 * compared along with the match. The closing test puts the same questions to scanForArticle and
 * lookUpGroup and demands equal answers.
 */
#include "bom/group_lookup.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "support/article_scan.h"
#include "support/article_store.h"

namespace {

struct GroupLookupTest : ::testing::Test {
    TempDir dir;

    // Keys are pairs of value and package, numbered from 0 by their place in the list. The article
    // file need not exist yet when the lookup is built.
    GroupLookup lookupFor(std::vector<ArticleKey> keys) const { return {dir.path, std::move(keys), {}, nullptr}; }
};

TEST_F(GroupLookupTest, MatchCarriesTheRecordAndTheTrimmedArticleNumber) {
    ArticleRecord stored = keyedArticle("  A-17", "DIL14", "74HC00");
    stored.description1 = "Vier NAND-Gatter";
    stored.price1 = 0.29f;
    storeArticles(dir, {keyedArticle("1", "DIL08", "NE555"), stored, keyedArticle("3", "TO92", "BC547")});
    // The key gives the value first, whereas keyedArticle takes the package first.
    GroupLookup lookup = lookupFor({{"74HC00", "DIL14"}});
    ArticleRecord buffer = blankArticle();
    const ArticleMatch match = lookUpGroup(lookup, 0, buffer);
    EXPECT_EQ(match.found, 1);
    // Record numbers start at 1, unlike key numbers, so the second stored record gives 2.
    EXPECT_EQ(match.recordNumber, 2);
    EXPECT_EQ(match.matchedArticleNumber, "  A-17");
    EXPECT_EQ(storedBytes(decodeArticle(match.stored)), storedBytes(stored));
    EXPECT_EQ(storedBytes(buffer), storedBytes(stored));
}

TEST_F(GroupLookupTest, BufferIsLeftAsAScanLeavesIt) {
    const std::vector<ArticleRecord> records = {keyedArticle("1", "DIL08", "NE555"), keyedArticle("2", "TO92", "BC547")};
    storeArticles(dir, records);
    // Key 0 matches the first record and key 1 matches neither, so the buffer ends on the first
    // record and then on the second.
    GroupLookup lookup = lookupFor({{"NE555", "DIL08"}, {"LM317", "TO220"}});
    ArticleRecord buffer = keyedArticle("x", "untouched", "untouched");
    const std::string untouched = storedBytes(buffer);

    EXPECT_EQ(lookUpGroup(lookup, -1, buffer).found, 0);  // a group with an empty value reads nothing
    EXPECT_EQ(storedBytes(buffer), untouched);

    EXPECT_EQ(lookUpGroup(lookup, 0, buffer).found, 1);
    EXPECT_EQ(storedBytes(buffer), storedBytes(records[0]));

    const ArticleMatch none = lookUpGroup(lookup, 1, buffer);
    EXPECT_EQ(none.found, 0);
    EXPECT_EQ(none.matchedArticleNumber, "");
    EXPECT_EQ(storedBytes(buffer), storedBytes(records[1]));  // an unmatched scan ends on the last record
}

TEST_F(GroupLookupTest, MissingFileIsCreatedAndMatchesNothing) {
    GroupLookup lookup = lookupFor({{"10k", "0204/5"}});
    ArticleRecord buffer = keyedArticle("x", "kept", "kept");
    const std::string kept = storedBytes(buffer);
    EXPECT_EQ(lookUpGroup(lookup, 0, buffer).found, 0);
    EXPECT_TRUE(dir.exists("StArti32.txt"));
    EXPECT_EQ(storedBytes(buffer), kept);
}

// A random article file over small vocabularies, so that duplicates, shared
// alternatives and near misses are common.
std::vector<ArticleRecord> randomArticles(std::mt19937& random, int count) {
    const std::vector<std::string> values = {"10k",    "10K",  " 10k",  "4,7k", "4k7",  "100n",   "BC547",
                                             "NE555",  "1k",   "10k\t", "",     "   ",  std::string("µ4,7"_dos),
                                             "123456789012345678"};
    const std::vector<std::string> packages = {"0204/5", "0207/10", " 0204/5", "R0805", "r0805", "TO92",
                                               "DIL08",  "",        "C050-025X075 extra"};
    // The distribution includes both of its ends, hence size() - 1; an empty list would wrap that
    // bound round to a huge number.
    auto pick = [&random](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    };
    std::vector<ArticleRecord> records;
    for (int r = 1; r <= count; ++r) {
        // Blanks on both sides of the number put the trimming to work, and the second package and
        // value give a record another pair to match by.
        ArticleRecord record =
            keyedArticle(" " + std::to_string(r) + "  ", pick(packages), pick(values), pick(packages), pick(values));
        if (r % 7 == 0) record.tag = "XXXX";
        records.push_back(std::move(record));
    }
    return records;
}

// Every key in turn, each asked twice, against the plain scan: the same
// match and article number, and the same record left in the buffer.
TEST_F(GroupLookupTest, AgreesWithThePlainScan) {
    // The fixed seed makes a failure repeatable, and one generator running through all rounds
    // gives each round different records.
    std::mt19937 random(20240611);
    const std::vector<std::string> values = {"10k",  "10K",  " 10k", "4,7k", "4k7",  "100n",  "BC547",
                                             "1k",   "10k ", "",     "LM317", std::string("µ4,7"_dos),
                                             "10k\t", "12345678901234", "123456789012345678"};
    const std::vector<std::string> packages = {"0204/5", "0207/10", " 0204/5", "R0805", "r0805", "TO92",
                                               "DIL08",  "",        "C050-025X075 e", "SOT23"};
    for (int round = 0; round < 4; ++round) {
        const int count = round == 0 ? 1 : 40 * round;
        storeArticles(dir, randomArticles(random, count));
        ArticleFile file = openArticleFile(dir.path);
        GroupLookup lookup = lookupFor({});
        std::vector<int> asked;  // key numbers in asking order, -1 for an empty value
        // Asking twice adds every pair a second time under its own key number: 14 non-empty values
        // by 10 packages give keys 0 to 139, then 140 to 279.
        for (int twice = 0; twice < 2; ++twice)
            for (const std::string& value : values)
                for (const std::string& package : packages) {
                    // The size before the push is the index the new key will get, so the number
                    // must be taken first.
                    asked.push_back(value.empty() ? -1 : static_cast<int>(lookup.keys.size()));
                    if (!value.empty()) lookup.keys.push_back({value, package});
                }

        // Both buffers carry over from one question to the next. A question that reads nothing
        // must therefore leave the previous record standing in both.
        ArticleRecord scanBuffer = blankArticle();
        ArticleRecord lookupBuffer = blankArticle();
        std::size_t next = 0;
        int matches = 0;
        for (int twice = 0; twice < 2; ++twice)
            for (const std::string& value : values)
                for (const std::string& package : packages) {
                    const ArticleMatch scanned = scanForArticle(file, value, package, scanBuffer);
                    const ArticleMatch looked = lookUpGroup(lookup, asked[next++], lookupBuffer);
                    ASSERT_EQ(looked.found, scanned.found) << value << " / " << package << " in " << count;
                    ASSERT_EQ(looked.recordNumber, scanned.recordNumber) << value << " / " << package;
                    ASSERT_EQ(looked.matchedArticleNumber, scanned.matchedArticleNumber) << value << " / " << package;
                    ASSERT_EQ(storedBytes(lookupBuffer), storedBytes(scanBuffer)) << value << " / " << package;
                    matches += scanned.found;
                }
        // 15 values by 10 packages, asked twice, make 300 questions.
        EXPECT_EQ(next, 300u);
        // A file with one record may match nothing, so the bounds apply from 40 records up. The 20
        // questions with an empty value find nothing, so fewer than 280 matches means that some
        // real key missed too.
        if (count > 1) {
            EXPECT_GT(matches, 20) << "the random file should give matches";
            EXPECT_LT(matches, 280) << "the random file should give misses";
        }
    }
}

}  // namespace
