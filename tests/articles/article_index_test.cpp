/*
 * Checks that looking up an article by value and package in a loaded index gives the same answer
 * as reading the article file record by record. The index is built from an image of the file and a
 * list of wanted keys; a key not on that list is still answered, by scanning the image. The
 * caller's buffer is part of the result, because a scan leaves its last record read there, and the
 * index has to do the same. Hand-made files fix the rules, a large one covers loading in pieces,
 * and random ones compare the index with the scan directly.
 */
#include "articles/article_index.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/codepage.h"
#include "support/temp_dir.h"

namespace {

// Comparing encoded bytes makes a short text and the same text padded with blanks equal, so
// records made by hand can be compared with records read from a file.
std::string asString(const ArticleRecord& record) {
    const ArticleBytes bytes = encodeArticle(record);
    return std::string(bytes.data(), bytes.size());
}

ArticleRecord article(std::string number, std::string package1, std::string value1, std::string package2 = "",
                      std::string value2 = "") {
    ArticleRecord record = blankArticle();
    record.articleNumber = std::move(number);
    record.package1 = std::move(package1);
    record.package2 = std::move(package2);
    record.value1 = std::move(value1);
    record.value2 = std::move(value2);
    // store encodes the records directly and so bypasses the write that would set the tag; it has
    // to be set here.
    record.tag = "ST29";
    return record;
}

struct ArticleIndexTest : ::testing::Test {
    TempDir dir;

    // Replaces the whole file. The element at position i of the vector becomes record i + 1.
    void store(const std::vector<ArticleRecord>& records) {
        std::string bytes;
        for (const ArticleRecord& record : records) bytes += asString(record);
        dir.write("StArti32.txt", bytes);
    }

};

TEST_F(ArticleIndexTest, MatchRules) {
    store({
        article("1", "0204/5", "10k"),
        article("2", "R0805", "4,7k", "0805", "4k7"),
        article("3", "TO92", " BC547"),
        article("4", "0207/10", "100k"),
        article("5", "DIL08", "NE555"),
        article("6", "0204/5", "10K"),
        article("7", "  ", "nix"),
        article("8", "SOT23", "BC847"),
        article("9", "0207/10", "100k"),
    });
    struct Case {
        const char* value;
        const char* package;
        int record;
    };
    // A 0 means no match. Blanks at the end of a stored field do not count, but those in the
    // question do, so "10k " finds nothing although record 1 holds "10k" followed by padding. An
    // empty value finds nothing whatever the package. Records 4 and 9 are the same part, and the
    // lower number wins.
    const Case cases[] = {
        {"10k", "0204/5", 1},   {"10K", "0204/5", 6},  {"10k", "0207/10", 0},  // case and package matter
        {"4,7k", "0805", 2},    {"4k7", "R0805", 2},   {"4k7", "0805", 2},     // alternatives in any pairing
        {"BC547", "TO92", 0},   {" BC547", "TO92", 3},                        // a leading blank stays
        {"100k", "0207/10", 4},                                                // first in file order
        {"nix", "", 7},         {"10k", "", 1},                                // a blank package field is ""
        {"", "0204/5", 0},      {"10k ", "0204/5", 0},
    };
    std::vector<ArticleKey> wanted;
    for (const auto& c : cases) wanted.push_back({c.value, c.package});
    const ArticleIndex index = loadArticleIndex(dir.path, wanted);
    const ArticleIndex unprepared = loadArticleIndex(dir.path, {});  // answers by scanning its image
    for (const auto& c : cases) {
        EXPECT_EQ(findArticleRecord(index, c.value, c.package), c.record) << c.value << " / " << c.package;
        EXPECT_EQ(findArticleRecord(unprepared, c.value, c.package), c.record) << c.value << " / " << c.package;
    }
}

// Only the blanks at the end of the article number are dropped; the two in front stay. The record
// appears twice, in the match and in the caller's buffer, and both must be the stored one.
TEST_F(ArticleIndexTest, MatchCarriesTheRecordAndTheTrimmedArticleNumber) {
    ArticleRecord stored = article("  A-17", "DIL14", "74HC00");
    stored.description1 = "Vier NAND-Gatter";
    stored.price1 = 0.29f;
    store({article("1", "DIL08", "NE555"), stored, article("3", "TO92", "BC547")});
    ArticleRecord buffer = blankArticle();
    const ArticleMatch match = findArticle(loadArticleIndex(dir.path, {{"74HC00", "DIL14"}}), "74HC00", "DIL14", buffer);
    EXPECT_EQ(match.found, 1);
    EXPECT_EQ(match.matchedArticleNumber, "  A-17");
    EXPECT_EQ(asString(match.record), asString(stored));
    EXPECT_EQ(asString(buffer), asString(stored));
}

// A scan reads each record into the buffer until one matches. A hit at record 1 therefore leaves
// record 1 there, a miss leaves the last record, here 2, and an empty value reads nothing at all.
// recordAfterScan gives the number of that record, or 0 if none was read.
TEST_F(ArticleIndexTest, BufferIsLeftAsAScanLeavesIt) {
    const std::vector<ArticleRecord> records = {article("1", "DIL08", "NE555"), article("2", "TO92", "BC547")};
    store(records);
    const ArticleIndex index = loadArticleIndex(dir.path, {{"", "DIL08"}, {"NE555", "DIL08"}, {"LM317", "TO220"}});
    ArticleRecord buffer = article("x", "untouched", "untouched");
    const std::string untouched = asString(buffer);

    // This question has to come first, since the later ones overwrite the buffer.
    EXPECT_EQ(findArticle(index, "", "DIL08", buffer).found, 0);
    EXPECT_EQ(asString(buffer), untouched);
    EXPECT_EQ(recordAfterScan(index, "", "DIL08"), 0);

    EXPECT_EQ(findArticle(index, "NE555", "DIL08", buffer).found, 1);
    EXPECT_EQ(asString(buffer), asString(records[0]));
    EXPECT_EQ(recordAfterScan(index, "NE555", "DIL08"), 1);

    const ArticleMatch none = findArticle(index, "LM317", "TO220", buffer);
    EXPECT_EQ(none.found, 0);
    EXPECT_EQ(none.matchedArticleNumber, "");
    EXPECT_EQ(asString(buffer), asString(records[1]));
    EXPECT_EQ(recordAfterScan(index, "LM317", "TO220"), 2);
}

// An empty file gives a scan nothing to read, so even a question with a proper value leaves the
// buffer alone and the record number at 0.
TEST_F(ArticleIndexTest, MissingFileIsCreatedAndMatchesNothing) {
    const ArticleIndex index = loadArticleIndex(dir.path, {{"10k", "0204/5"}});
    EXPECT_TRUE(dir.exists("StArti32.txt"));
    ArticleRecord buffer = article("x", "kept", "kept");
    const std::string kept = asString(buffer);
    EXPECT_EQ(findArticle(index, "10k", "0204/5", buffer).found, 0);
    EXPECT_EQ(asString(buffer), kept);
    EXPECT_EQ(recordAfterScan(index, "10k", "0204/5"), 0);
}

TEST_F(ArticleIndexTest, LargeFileIsTakenPieceByPiece) {
    // The filler matches none of the wanted keys, so each hit below comes from one of the five
    // records set by hand. Position 4095 is record 4096, and record 4097 is the first of the next
    // piece; an error of one at the seam would show in either.
    std::vector<ArticleRecord> records(9000, article("0", "FILL", "filler"));
    records[4095] = article("4096", "R", "C");  // the last record of the first piece of the file
    records[4096] = article("4097", "S", "D");
    records[4999] = article("5000", "P", "A");
    // Both alternatives are filled, so this record answers "B" in "Q", "B" in "P" and "A" in "Q".
    // It would fit "A" in "P" too, but record 5000 comes earlier and wins.
    records[8199] = article("8200", "Q", "A", "P", "B");
    records[8999] = article("9000", "END", "last");
    store(records);
    const ArticleIndex index =
        loadArticleIndex(dir.path, {{"C", "R"}, {"D", "S"}, {"A", "P"}, {"B", "Q"}, {"B", "P"}, {"A", "Q"}, {"X", "Y"}});
    EXPECT_EQ(findArticleRecord(index, "C", "R"), 4096);
    EXPECT_EQ(findArticleRecord(index, "D", "S"), 4097);
    EXPECT_EQ(findArticleRecord(index, "A", "P"), 5000);
    EXPECT_EQ(findArticleRecord(index, "B", "Q"), 8200);
    EXPECT_EQ(findArticleRecord(index, "B", "P"), 8200);
    EXPECT_EQ(findArticleRecord(index, "A", "Q"), 8200);
    EXPECT_EQ(findArticleRecord(index, "X", "Y"), 0);
    EXPECT_EQ(recordAfterScan(index, "X", "Y"), 9000);
    // The joined pieces must give back the file exactly, with nothing lost or doubled at the
    // seams.
    EXPECT_EQ(index.image.bytes, dir.read("StArti32.txt"));
}

// A random article file over small vocabularies, so that duplicates, shared
// alternatives and near misses are common.
std::vector<ArticleRecord> randomArticles(std::mt19937& random, int count) {
    // A text field for a value or package holds 14 bytes, so the 18 digits are stored as the first
    // 14, and "C050-025X075 extra" as "C050-025X075 e". The test below asks for these cut forms as
    // well.
    const std::vector<std::string> values = {"10k",    "10K",  " 10k",  "4,7k", "4k7",  "100n",   "BC547",
                                             "NE555",  "1k",   "10k\t", "",     "   ",  std::string("µ4,7"_dos),
                                             "123456789012345678"};
    const std::vector<std::string> packages = {"0204/5", "0207/10", " 0204/5", "R0805", "r0805", "TO92",
                                               "DIL08",  "",        "C050-025X075 extra"};
    // The generator is taken by reference so that each draw moves it on for the next one.
    auto pick = [&random](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    };
    std::vector<ArticleRecord> records;
    for (int r = 1; r <= count; ++r) {
        ArticleRecord record =
            article(" " + std::to_string(r) + "  ", pick(packages), pick(values), pick(packages), pick(values));
        // Every seventh record carries a foreign tag, so the index and the scan must also agree on
        // how they treat such records.
        if (r % 7 == 0) record.tag = "XXXX";
        records.push_back(std::move(record));
    }
    return records;
}

TEST_F(ArticleIndexTest, IndexAgreesWithThePlainScan) {
    // The fixed seed makes a failure repeatable with the same build. Another standard library may
    // draw other records from it, so the test counts on no particular match.
    std::mt19937 random(20240611);
    for (int round = 0; round < 4; ++round) {
        // The four files have 1, 40, 80 and 120 records.
        const int count = round == 0 ? 1 : 40 * round;
        store(randomArticles(random, count));
        ArticleFile file = openArticleFile(dir.path);
        const std::vector<std::string> values = {"10k",  "10K",  " 10k", "4,7k", "4k7",  "100n",  "BC547",
                                                 "1k",   "10k ", "",     "LM317", std::string("µ4,7"_dos),
                                                 "10k\t", "12345678901234", "123456789012345678"};
        const std::vector<std::string> packages = {"0204/5", "0207/10", " 0204/5", "R0805", "r0805", "TO92",
                                                   "DIL08",  "",        "C050-025X075 e", "SOT23"};
        // Every fifth key is left out of the index (answered by its fallback),
        // the others are asked for twice.
        std::vector<ArticleKey> wanted;
        // k runs over all 150 pairs: k % 15 picks the value and k / 15 the package. As 15 is a
        // multiple of 5, the pairs left out are those of the values at positions 4, 9 and 14, in
        // every package. That leaves 120 keys, doubled to 240 below.
        for (std::size_t k = 0; k < values.size() * packages.size(); ++k)
            if (k % 5 != 4) wanted.push_back({values[k % values.size()], packages[k / values.size()]});
        // A copy is needed because a vector must not be given a range of itself to insert.
        const std::vector<ArticleKey> once = wanted;
        wanted.insert(wanted.end(), once.begin(), once.end());
        const ArticleIndex index = buildArticleIndex(readAllArticles(file), wanted);

        // Both buffers start equal and are not reset between questions, so whatever a miss or an
        // empty value leaves in them is compared as well.
        ArticleRecord scanBuffer = blankArticle();
        ArticleRecord indexBuffer = blankArticle();
        int queries = 0, matches = 0;
        for (const std::string& value : values)
            for (const std::string& package : packages) {
                // The scan reads the file itself and serves as the reference for the index.
                const ArticleMatch scanned = scanForArticle(file, value, package, scanBuffer);
                const ArticleMatch indexed = findArticle(index, value, package, indexBuffer);
                ASSERT_EQ(indexed.found, scanned.found) << value << " / " << package << " in " << count;
                ASSERT_EQ(indexed.matchedArticleNumber, scanned.matchedArticleNumber) << value << " / " << package;
                ASSERT_EQ(asString(indexBuffer), asString(scanBuffer)) << value << " / " << package;
                ++queries;
                matches += scanned.found;
            }
        EXPECT_EQ(queries, 150);
        // One record may well match nothing, so the bounds apply to the larger files only. They
        // guard against a comparison that agrees merely because every answer is a miss or every
        // answer is a hit.
        if (count > 1) {
            EXPECT_GT(matches, 10) << "the random file should give matches";
            EXPECT_LT(matches, 140) << "the random file should give misses";
        }
    }
}

}  // namespace
