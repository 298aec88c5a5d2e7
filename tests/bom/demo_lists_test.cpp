// The part lists of demo/ against the demo articles: together they show
// matched and unmatched groups, "nb" parts, an empty value and a group long
// enough to wrap its names, so a demo run gives meaningful lists.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "articles/article_source.h"
#include "bom/part_list.h"
#include "console/text_ops.h"
#include "support/program_fixture.h"

namespace fs = std::filesystem;

namespace {

// Two parent_path steps climb from the test data directory to the one that holds demo. A trailing
// slash in the macro would use up one step.
const fs::path demoDirectory = fs::path(STUECKLISTE_TEST_DATA).parent_path().parent_path() / "demo";

// The value and package are in the DOS character set, as the part table holds them; matched tells
// whether an article with both exists.
struct ExpectedGroup {
    std::string value;
    std::string package;
    int parts;
    bool matched;
};

// The groups are a selection and need not add up to parts: those of lauflich cover 30 of its 35
// parts.
struct DemoList {
    std::string name;
    std::string keys;  // what the reading asks for after the name
    int parts;
    std::vector<ExpectedGroup> groups;
};

// The value may stand in either value field and the package in either package field, in any
// combination. Only blanks on the right are trimmed, since the fields may be padded; the rest must
// be equal, letter case included. An empty value equals a blank value field, so for such articles
// the package alone decides.
bool hasArticle(const std::vector<ArticleRecord>& articles, const std::string& value, const std::string& package) {
    for (const ArticleRecord& article : articles) {
        const auto same = [](const std::string& field, const std::string& text) {
            return trimBlanks(field, Trim::Right) == text;
        };
        if ((same(article.value1, value) || same(article.value2, value)) &&
            (same(article.package1, package) || same(article.package2, package)))
            return true;
    }
    return false;
}

struct DemoListTest : ProgramTest {};

TEST_F(DemoListTest, ListsMatchTheDemoArticles) {
    std::ifstream source(demoDirectory / "articles.txt", std::ios::binary);
    ASSERT_TRUE(source) << "demo/articles.txt";
    std::stringstream text;
    text << source.rdbuf();
    const std::vector<ArticleRecord> articles = parseArticleSource(text.str()).articles;

    // Literals such as "115\xA7" "C" are split because a hex escape takes in every hex digit after
    // it, and C would become part of the number.
    const DemoList lists[] = {
        {"lauflich", "", 35,
         {{"4,7\xE6", "E2,5-5", 1, true}, {"100n", "C050-025X075", 2, true}, {"CD4017", "DIL16", 1, false},
          {"nb", "JP1", 1, false}, {"gr\x81n", "LED5MM", 1, true}, {"rot", "LED3MM", 12, true},
          {"220", "0204/5", 12, true}}},
        {"netzteil", "\r", 15,
         {{"2200\xE6", "E7,5-18", 1, false}, {"10\xE6", "E2,5-5", 1, true}, {"1N4007", "DO41-10", 2, true},
          {"", "V7477X", 1, false}, {"115\xA7" "C", "TF-AXIAL", 1, false}, {"AK500/2", "AK500/2", 2, true}}},
        {"tiny85", "", 15,
         {{"ATTINY85-20PU", "DIL08", 1, true}, {"10k", "R0805", 3, true}, {"nb", "R0805", 1, false},
          {"BC547", "TO92", 1, true}, {"BC337", "TO92", 1, false}}},
    };
    // The reading looks for its lists under the working directory, so the program is pointed at
    // demo for the whole loop.
    program.workDir = demoDirectory;
    for (const DemoList& list : lists) {
        SCOPED_TRACE(list.name);
        // Set anew for each list, so that every reading starts from the same path whatever the one
        // before left there.
        program.settings.sourcePath = "EAGLE/";
        terminal.type(list.name + "\r" + list.keys);
        ASSERT_TRUE(readPartList(program));
        // Keys left over here would be taken as the start of the next list's name.
        EXPECT_TRUE(terminal.scriptDone());
        EXPECT_EQ(program.parts.count, list.parts);
        for (const ExpectedGroup& group : list.groups) {
            int parts = 0;
            // Parts are numbered from 1, so the last one has the number count.
            for (int number = 1; number <= program.parts.count; ++number) {
                const PartEntry& part = program.parts.part(number);
                if (part.value == group.value && part.package == group.package) ++parts;
            }
            EXPECT_EQ(parts, group.parts) << group.value << " " << group.package;
            EXPECT_EQ(hasArticle(articles, group.value, group.package), group.matched)
                << group.value << " " << group.package;
        }
    }
}

}  // namespace
