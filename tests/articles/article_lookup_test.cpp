/*
 * Checks findFirstMatches, which looks up a list of value and package keys in the article file and
 * reports, for each key, the number and bytes of its first matching record. The tests write
 * StArti32.txt into a temporary directory with storeArticles, run the lookup on that directory and
 * compare the outcome with fixed record numbers or with scanForArticle. Record numbers count from
 * 1, and 0 stands for no match. When a key matches nothing, the last whole record of the file
 * matters too, because that is what the scan leaves in its buffer.
 */
#include "articles/article_lookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "console/text_ops.h"
#include "platform/codepage.h"
#include "support/article_scan.h"
#include "support/article_store.h"

namespace {

// Packages come before values here, while an ArticleKey is written value first, so {"10k",
// "0204/5"} finds article(1, "0204/5", "10k").
ArticleRecord article(int number, std::string package1, std::string value1, std::string package2 = "",
                      std::string value2 = "") {
    ArticleRecord record = keyedArticle(fitField(" " + std::to_string(number), 13), package1, value1, package2, value2);
    // Article 10 of the fixed file gets "XXXX" this way and is still expected as a match, which
    // proves the rule.
    record.tag = number % 5 == 0 ? "XXXX" : "ST29";  // the lookup does not check the tag
    return record;
}

struct ArticleLookupTest : ::testing::Test {
    TempDir dir;

    // Every key against a scan from record 1: the same record, and the record
    // the scan leaves in the buffer.
    void expectScanResults(const std::vector<ArticleKey>& keys, const std::string& what) {
        const FirstMatches found = findFirstMatches(dir.path, keys);
        ArticleFile file = openArticleFile(dir.path);
        // ASSERT leaves only this helper, not the test that called it; a wrong count would make
        // the comparisons below pointless.
        ASSERT_EQ(found.recordCount, articleCount(file)) << what;
        for (std::size_t k = 0; k < keys.size(); ++k) {
            // A fresh buffer for each key keeps the record left by the previous key from passing
            // for this one's result.
            ArticleRecord buffer = blankArticle();
            const ArticleMatch scanned = scanForArticle(file, keys[k].value, keys[k].package, buffer);
            SCOPED_TRACE(what + ": '" + keys[k].value + "' / '" + keys[k].package + "'");
            ASSERT_EQ(found.matchRecord[k] != 0, scanned.found == 1);
            // Encoding the buffer again lets the whole record be compared as bytes, not just the
            // fields the key names.
            const ArticleBytes left = encodeArticle(buffer);
            if (scanned.found == 1) {
                EXPECT_EQ(found.matches[k], left);
            } else if (found.recordCount > 0 && !keys[k].value.empty()) {
                // A scan without a match has read up to the last record. An empty file has no such
                // record and an empty value is not looked up, so both are left out of this
                // comparison.
                EXPECT_EQ(found.lastRecord, left);
            }
        }
    }
};

TEST_F(ArticleLookupTest, MatchRulesOfTheScan) {
    // Expected numbers are positions in this list, not the first arguments: number 5 is left out,
    // so article 6 is record 5 and article 10 is record 9.
    storeArticles(dir, {
        article(1, "0204/5", "10k"),
        article(2, "R0805", "4,7k", "0805", "4k7"),
        article(3, "TO92", " BC547"),
        article(4, "0207/10", "100k"),
        article(6, "0204/5", "10K"),
        article(7, "  ", "nix"),
        article(8, "0207/10", "100k"),
        article(9, "LONGPACKAGE123", "12345678901234"),
        article(10, "SOT23", std::string("4,7µ"_dos)),
    });
    // Some keys meet their record crosswise: "4k7" / "R0805" takes the second value and the first
    // package of record 2, and "10k" / "" finds record 1 through its blank second package. "10k "
    // fails because a trailing blank in the key counts, and the value of 15 characters is one
    // longer than the stored one.
    const std::vector<ArticleKey> keys = {
        {"10k", "0204/5"},  {"10K", "0204/5"},          {"10k", "0207/10"}, {"4,7k", "0805"},
        {"4k7", "R0805"},   {"4k7", "0805"},            {"BC547", "TO92"},  {" BC547", "TO92"},
        {"100k", "0207/10"}, {"nix", ""},               {"10k", ""},        {"10k ", "0204/5"},
        {"", "0204/5"},     {"12345678901234", "LONGPACKAGE123"},           {"123456789012345", "LONGPACKAGE123"},
        {std::string("4,7µ"_dos), "SOT23"},
    };
    const FirstMatches found = findFirstMatches(dir.path, keys);
    // Letter case and the package count; the alternatives pair up either way;
    // a leading blank stays; the first in file order wins; a blank package
    // field is ""; an empty value is not looked up.
    const std::vector<int> records = {1, 5, 0, 2, 2, 2, 0, 3, 4, 6, 1, 0, 0, 8, 0, 9};
    EXPECT_EQ(found.matchRecord, records);
    expectScanResults(keys, "fixed file");
}

TEST_F(ArticleLookupTest, MissingFileIsCreatedEmptyAndMatchesNothing) {
    const FirstMatches found = findFirstMatches(dir.path, {{"10k", "0805"}});
    // Nothing was stored beforehand, so the file can only come from the lookup itself.
    EXPECT_TRUE(dir.exists("StArti32.txt"));
    EXPECT_EQ(found.recordCount, 0);
    EXPECT_EQ(found.matchRecord, std::vector<int>{0});
}

TEST_F(ArticleLookupTest, PartialTailIsNoRecord) {
    // The tail is far shorter than a record. Its "3k" would match the key if it were counted, so a
    // wrong count shows up twice, in recordCount and in matchRecord.
    storeArticles(dir, {article(1, "0805", "1k"), article(2, "0805", "2k")}, "0805          3k");
    const FirstMatches found = findFirstMatches(dir.path, {{"3k", "0805"}});
    EXPECT_EQ(found.recordCount, 2);
    EXPECT_EQ(found.matchRecord, std::vector<int>{0});
    EXPECT_EQ(decodeArticle(found.lastRecord).articleNumber, fitField(" 2", 13));
}

TEST_F(ArticleLookupTest, LargeFileIsTakenPieceByPiece) {
    std::vector<ArticleRecord> records(9000, keyedArticle("0", "FILL", "filler"));
    records[511] = keyedArticle("512", "R", "C");  // the last record of the first piece of the file
    records[512] = keyedArticle("513", "S", "D");
    records[4999] = keyedArticle("5000", "P", "A");
    // This record also holds "A" with "P" crosswise, but record 5000 comes earlier and must win
    // that key; the other three pairings of its fields lead here.
    records[8199] = keyedArticle("8200", "Q", "A", "P", "B");
    records[8999] = keyedArticle("9000", "END", "last");
    storeArticles(dir, records);
    const FirstMatches found =
        findFirstMatches(dir.path, {{"C", "R"}, {"D", "S"}, {"A", "P"}, {"B", "Q"}, {"B", "P"}, {"A", "Q"}, {"X", "Y"}});
    EXPECT_EQ(found.matchRecord, (std::vector<int>{512, 513, 5000, 8200, 8200, 8200, 0}));
    const std::string stored = dir.read("StArti32.txt");
    // The seventh key is left out: its record number 0 would give an offset before the start of
    // the file.
    for (std::size_t k = 0; k < 6; ++k) {
        const std::size_t offset = static_cast<std::size_t>(found.matchRecord[k] - 1) * articleRecordSize;
        EXPECT_EQ(std::string(found.matches[k].data(), articleRecordSize), stored.substr(offset, articleRecordSize)) << k;
    }
    // The key "X" / "Y" matches nothing, so the search has to go through to record 9000.
    EXPECT_EQ(std::string(found.lastRecord.data(), articleRecordSize), storedBytes(records[8999]));
}

// Small vocabularies make duplicates, shared alternatives and near misses
// common; the files are long enough to be read in several pieces.
TEST_F(ArticleLookupTest, AgreesWithTheScanOnRandomFiles) {
    // The fixed seed gives the same sequence of numbers on each run, so that a failure can be
    // repeated.
    std::mt19937 random(4711);
    const std::vector<std::string> values = {"10k", "10K", " 10k", "4,7k", "4k7", "100n", "", "   ", "1k",
                                             std::string("µ4,7"_dos), "123456789012345678"};
    const std::vector<std::string> packages = {"0204/5", "0207/10", " 0204/5", "R0805", "r0805", "", "TO92"};
    auto pick = [&random](const std::vector<std::string>& from) { return from[random() % from.size()]; };
    std::vector<ArticleKey> keys;
    for (const std::string& value : values)
        for (const std::string& package : packages)
            if (!value.empty()) keys.push_back({value, package});
    for (const int count : {0, 1, 37, 4100, 8300}) {
        std::vector<ArticleRecord> records;
        for (int r = 1; r <= count; ++r) {
            // Rare matches, so that the first ones stand far into the file.
            const bool plain = random() % 200 != 0;
            // The numbered X and Y texts are in neither vocabulary, so only the roughly one record
            // in 200 drawn from the lists can hold a key's texts.
            records.push_back(plain ? article(r, "X" + std::to_string(r), "Y" + std::to_string(r))
                                    : article(r, pick(packages), pick(values), pick(packages), pick(values)));
        }
        storeArticles(dir, records);
        std::vector<ArticleKey> some = keys;
        std::shuffle(some.begin(), some.end(), random);
        // Each key costs a scan of its own from record 1, so the long files are checked with 20 of
        // the 70 keys and the short ones with all.
        some.resize(count > 100 ? 20 : some.size());
        expectScanResults(some, std::to_string(count) + " records");
        // One key alone: the reading ends at its match.
        expectScanResults({keys[random() % keys.size()]}, std::to_string(count) + " records, one key");
    }
}

}  // namespace
