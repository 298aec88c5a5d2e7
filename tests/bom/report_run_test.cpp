/*
 * Runs the whole report on a part list and checks how parts are grouped, how a group is looked up
 * in the article file, which list files appear and what stays in the program afterwards. A test
 * fills the part list and, where needed, the article file, calls run with the answer to the order
 * factor question, then reads the lists back as text. Part list, record buffer and article file
 * are shared by the runs of one test, so a loop has to set up its data again for each round.
 */
#include "bom/report_run.h"

#include <gtest/gtest.h>

#include <random>

#include "bom/report_fixture.h"
#include "platform/codepage.h"
#include "platform/failures.h"
#include "support/article_scan.h"

namespace {

using ReportRunTest = ReportTest;

// The names column (8 to 44) of every group line of the placement list.
std::vector<std::string> groupNames(const std::string& list) {
    // Group lines start at index 6, after five header lines and a blank. The check for seven
    // leading blanks would also let through the continuation line of a wrapped group or the header
    // of a second page, so the cases need short groups and a single page.
    std::vector<std::string> names;
    const std::vector<std::string> lines = listLines(list);
    for (std::size_t i = 6; i < lines.size(); ++i)
        if (lines[i].size() > 7 && lines[i].substr(0, 7) == "       ")
            names.push_back(trimBlanks(lines[i].substr(0, 44)));
    return names;
}

struct GroupingCase {
    const char* what;
    std::vector<TestPart> parts;
    std::vector<std::string> groups;
};

TEST_F(ReportRunTest, GroupsComeInTheOrderOfTheirFirstPartAndCompareExactly) {
    const GroupingCase cases[] = {
        {"one value, two packages", {{"R1", "10k", "0204/5"}, {"R2", "10k", "0207/10"}}, {"R1", "R2"}},
        {"letter case counts", {{"R1", "10K", "0805"}, {"R2", "10k", "0805"}}, {"R1", "R2"}},
        {"later parts join the first",
         {{"R1", "1k", "0805"}, {"R2", "2k", "0805"}, {"R3", "1k", "0805"}, {"R5", "1k", "0805"}},
         {"R1 R3 R5", "R2"}},
        {"empty values group by package",
         {{"X1", "", "PAD"}, {"X2", "", "PAD"}, {"X3", "", "PAD2"}},
         {"X1 X2", "X3"}},
    };
    for (const GroupingCase& c : cases) {
        parts(c.parts);
        run("");
        EXPECT_EQ(groupNames(placement()), c.groups) << c.what;
        for (int i = 1; i <= program.parts.count; ++i) EXPECT_EQ(program.parts.part(i).handled, 0) << c.what;
    }
}

// The article is stored under package JP2, so printing JMP proves that the lookup still had the
// real package although the list shows dashes. The value nbx counts as not fitted too, and the
// quantity 0 gives a material price of 0.00 in spite of 1.50 each.
TEST_F(ReportRunTest, NotFittedGroupIsLookedUpWithItsPackageAndKeepsTheDashes) {
    parts({{"JP1", "nb", "JP2"}, {"JP2", "nb", "JP2"}, {"JP3", "nbx", "JP3"}});
    articles({testArticle("JMP", "JP2", "nb", "Brücke"_dos, "Conrad", "JP-2", 1.5f, 0.5f)});
    run("2");
    EXPECT_EQ(program.parts.part(1).package, "------");
    EXPECT_EQ(program.parts.part(2).package, "JP2");  // only the group's first part changes
    EXPECT_EQ(program.parts.part(3).package, "------");
    const std::vector<std::string> lines = listLines(placement());
    EXPECT_EQ(lines[6], ListLine().at(8, "JP1 JP2 ").at(45, "------").at(55, "JMP").at(65, "nb").at(76, "  0").text);
    EXPECT_EQ(lines[8], ListLine().at(8, "JP3 ").at(45, "------").at(65, "nbx").at(76, "  0").text);
    EXPECT_NE(order().find(std::string(ListLine().at(41, windows1252("Materialpreis je Stück:         ")).at(73, "    0.00"))),
              std::string::npos);
}

TEST_F(ReportRunTest, ListNamesUseTheFirstSixCharactersOfALongName) {
    dir.write("lists/platin_1.txt", "old");
    // The directory on disk is lists/, so both the upper case and the backslash have to be
    // resolved before a file is found in it.
    program.settings.sourcePath = "LISTS\\";
    program.parts.sourceName = "PLATINE1";
    parts({{"R1", "1k", "0805"}});
    run("");
    EXPECT_NE(dir.read("lists/platin_1.txt"), "old");  // found without regard to letter case
    EXPECT_TRUE(dir.exists("lists/PLATIN_2.TXT"));     // a new list keeps the program's spelling
    EXPECT_TRUE(dir.exists("lists/PLATIN_3.TXT"));

    program.parts.sourceName = "PLATIN";
    EXPECT_EQ(reportListPaths(program).placement.filename(), "platin_1.txt");
    program.parts.sourceName = "ABCDEFG";
    EXPECT_EQ(reportListPaths(program).order.filename(), "ABCDEF_2.TXT");
}

TEST_F(ReportRunTest, ListThatCannotBeCreatedIsAFileFailure) {
    program.settings.sourcePath = "missing/";
    parts({{"R1", "1k", "0805"}});
    terminal.type(" ");
    EXPECT_THROW(runReport(program), FileFailure);
}

TEST_F(ReportRunTest, MissingArticleFileIsCreatedByTheFirstLookup) {
    parts({{"R1", "1k", "0805"}});
    run("");
    EXPECT_TRUE(dir.exists("StArti32.txt"));
    EXPECT_EQ(dir.read("StArti32.txt"), "");
    EXPECT_EQ(listLines(placement())[6], ListLine().at(8, "R1 ").at(45, "0805").at(65, "1k").at(76, "  1").text);
}

TEST_F(ReportRunTest, RunWithoutAValueToLookUpLeavesTheArticleFileAlone) {
    const ArticleRecord before = program.recordBuffer;
    parts({{"X1", "", "PAD"}});
    run("");
    EXPECT_FALSE(dir.exists("StArti32.txt"));
    EXPECT_EQ(encodeArticle(program.recordBuffer), encodeArticle(before));
    EXPECT_EQ(listLines(excel())[6], ListLine().at(8, "X1 ").at(50, "PAD").at(76, "  1").at(84, "").text);
}

// What a run leaves in the record buffer and prints as article numbers,
// against the plain scan from record 1 for every group in turn.
TEST_F(ReportRunTest, LookupAgreesWithAScanFromRecordOne) {
    std::mt19937 random(20060624);
    // Values that differ only in a leading blank or in letter case stand side by side, so a lookup
    // that compares more loosely than the scan picks another article.
    const std::vector<std::string> values = {"1k", "10k", " 10k", "10K", "100n", "nb", "4,7\xE6"};
    const std::vector<std::string> packages = {"0805", "0603", " 0805", "SOT23", ""};
    auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
    for (int round = 0; round < 20; ++round) {
        std::vector<ArticleRecord> records;
        const int count = static_cast<int>(random() % 30);
        for (int r = 1; r <= count; ++r) {
            ArticleRecord record = testArticle("A" + std::to_string(r), pick(packages), pick(values),
                                               "Artikel " + std::to_string(r), "Lief", "B" + std::to_string(r), 1, 2);
            record.package2 = fitField(random() % 3 == 0 ? pick(packages) : "", 14);
            record.value2 = fitField(random() % 3 == 0 ? pick(values) : "", 14);
            records.push_back(record);
        }
        dir.write("StArti32.txt", "");
        articles(records);
        std::vector<TestPart> list;
        for (int p = 1; p <= 12; ++p)
            list.push_back({"P" + std::to_string(p), random() % 5 == 0 ? "" : pick(values), pick(packages)});
        parts(list);

        // The scans, group by group, before the run changes "nb" packages.
        ArticleRecord scanBuffer = blankArticle();
        // Run and scan start from the same record, with a text that no generated article has. A
        // round without a match thus still shows whether both leave the buffer in the same state.
        scanBuffer.description1 = fitField("vor dem Lauf", 30);
        program.recordBuffer = scanBuffer;
        std::vector<std::string> expectedNumbers;
        {
            // The file lives in a block of its own, so it is out of scope before the run opens the
            // same file.
            ArticleFile file = openArticleFile(dir.path);
            std::vector<bool> seen(list.size(), false);
            for (std::size_t i = 0; i < list.size(); ++i) {
                // The first unseen part opens a group and marks the later parts with the same
                // value and package, which is the grouping the run has to reproduce.
                if (seen[i]) continue;
                for (std::size_t j = i; j < list.size(); ++j)
                    if (list[j].value == list[i].value && list[j].package == list[i].package) seen[j] = true;
                expectedNumbers.push_back(
                    scanForArticle(file, list[i].value, list[i].package, scanBuffer).matchedArticleNumber);
            }
        }
        run("");
        std::vector<std::string> printedNumbers;
        const std::vector<std::string> lines = listLines(excel());
        // The length test skips blank lines and lines that hold only names. A group without an
        // article is padded to 83 characters, so substr(83, 11) gives an empty number there;
        // otherwise it reads columns 84 to 94, just before the supplier.
        for (std::size_t i = 6; i < lines.size(); ++i)
            if (lines[i].size() >= 78) printedNumbers.push_back(trimBlanks(lines[i].substr(83, 11)));
        EXPECT_EQ(printedNumbers, expectedNumbers) << "round " << round;
        EXPECT_EQ(encodeArticle(program.recordBuffer), encodeArticle(scanBuffer)) << "round " << round;
    }
}

}  // namespace
