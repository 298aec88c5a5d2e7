// The article menu's "D" on the screen: the question, the lines of the copy
// and the sort, the confirmation, and the way back to the article menu.

#include <gtest/gtest.h>

#include <filesystem>

#include "articles/article_lists.h"
#include "console/text_ops.h"
#include "platform/failures.h"
#include "platform/keys.h"
#include "support/article_store.h"
#include "support/program_fixture.h"

namespace fs = std::filesystem;

namespace {

struct ArticleListsFlowTest : ProgramTest {
    void SetUp() override {
        program.today = "24.06.2006";
        program.settings.linesPerPage = 60;
        storeArticles(dir, {keyedArticle("2", "0805", "10k"), keyedArticle("1", "0603", "4,7k")});
    }

    Screen next = Screen::End;
    void run() {
        runUntilIdle([&](Program& p) { next = writeArticleLists(p); });
    }
    // The screen as drawn now, also after the last wait for a key.
    std::string drawn(int row) const { return screenLine(program.console.frame(), row); }
};

TEST_F(ArticleListsFlowTest, QuestionScreenWaitsForJOrN) {
    program.console.write("vorher");
    terminal.check([&] {
        const char* expected[] = {
            "",
            "",
            "      Aus der Arikel-Datei werden 3 zur Ausgabe stehende Artikeldateien",
            "      erstellt.",
            "",
            "      ArtiDru1.txt (Nummer, Geh\x84use, Wert, Lager-Ort, Art.Bez.1)",
            "      ArtiDru2.txt (Nummer, Geh\x84use, Wert, Menge, Preis, L-Ort, Lief....)",
            "      ArtiDru3.txt (1 + 2 + weitere Felder)",
            "",
            "      Druckdateien erstellen ? (J/N)",
            "",
        };
        for (int row = 1; row <= 11; ++row) EXPECT_EQ(line(row), expected[row - 1]) << "row " << row;
        for (int row = 3; row <= 9; ++row) EXPECT_EQ(colourMap(shown(), row), std::string(80, '.')) << "row " << row;
        EXPECT_EQ(colourMap(shown(), 10), std::string(31, '.') + "YYYYY" + std::string(44, '.'));
    });
    terminal.type("x1\r");
    terminal.press(keys::escape);
    terminal.press(keys::f1);
    terminal.check([&] { EXPECT_EQ(line(10), "      Druckdateien erstellen ? (J/N)"); });
    terminal.type("n");
    run();
    EXPECT_EQ(next, Screen::ArticleMenu);
    EXPECT_TRUE(terminal.scriptDone());
    for (const char* name : {"ARTIKEL3.DAT", "Artikel3.sor", "ArtiDru1.txt", "Ansi.TXT"})
        EXPECT_FALSE(dir.exists(name)) << name;
}

// After J the copy and the sort report a line each, in the yellow of the
// question; the lists are written only after the confirmation, which asks
// for a number, so a letter is refused.
TEST_F(ArticleListsFlowTest, StepsAndConfirmationThenBackToTheArticleMenu) {
    terminal.type("j");
    terminal.check([&] {
        EXPECT_EQ(line(11), "        1 Datei(en) kopiert.");
        EXPECT_EQ(line(12), "        2 Zeile(n) sortiert.");
        EXPECT_EQ(line(13), "");
        EXPECT_EQ(line(14), "  sortiert !");
        EXPECT_EQ(colour(11, 9), "14/0");
        EXPECT_EQ(colour(14, 3), "14/0");
        EXPECT_TRUE(dir.exists("ARTIKEL3.DAT"));
        EXPECT_TRUE(dir.exists("Ar3-3005.dat"));
        EXPECT_TRUE(dir.exists("Artikel3.sor"));
        EXPECT_FALSE(dir.exists("ArtiDru1.txt"));
    });
    terminal.type("a\r");
    terminal.check([&] {
        EXPECT_EQ(line(14), "  sortiert !a");
        EXPECT_EQ(line(15), "");
        EXPECT_EQ(line(16), "Korrigieren Sie die Eingabe");
        EXPECT_EQ(line(17), "  sortiert !");
    });
    terminal.type("\r");
    run();
    EXPECT_EQ(next, Screen::ArticleMenu);
    EXPECT_TRUE(terminal.scriptDone());
    for (int row = 18; row <= 20; ++row) EXPECT_EQ(drawn(row), "        1 Datei(en) kopiert.") << "row " << row;
    EXPECT_EQ(drawn(21), "");
    for (const char* name : {"ArtiDru1.txt", "ArtiDru2.txt", "ArtiDru3.txt", "Ansi.TXT"})
        EXPECT_TRUE(dir.exists(name)) << name;
    EXPECT_EQ(dir.read("Ansi.TXT"), dir.read("ArtiDru3.txt"));  // the last one converted
    EXPECT_EQ(program.console.windowTop(), 1);
    EXPECT_EQ(program.console.windowBottom(), 25);
    EXPECT_EQ(program.recordBuffer.articleNumber, fitField("1", 13));  // the last record read
}

// The copy is named after the time of the copy; each list header shows the
// time it was written, here a minute later, after the confirmation.
TEST_F(ArticleListsFlowTest, CopyAndHeadersTakeTheTimeOfTheirMoment) {
    dir.write("artikel3.dat", "alt");  // an old intermediate file of any spelling is replaced
    terminal.type("J");
    terminal.check([&] { program.clock = fixedClock(2006, 6, 24, 14, 31, 40); });
    terminal.type("\r");
    run();
    EXPECT_EQ(dir.read("artikel3.dat"), dir.read("Ar3-3005.dat"));
    EXPECT_NE(dir.read("artikel3.dat"), "alt");
    EXPECT_FALSE(dir.exists("Ar3-3140.dat"));
    EXPECT_EQ(dir.read("ArtiDru1.txt").substr(63, 16), "24.06.2006 14:31");
    EXPECT_EQ(dir.read("ArtiDru3.txt").substr(0, 29), "Erstellt am: 24.06.2006 14:31");
}

TEST_F(ArticleListsFlowTest, AListThatCannotBeWrittenIsAFileFailure) {
    fs::create_directory(dir.file("ArtiDru2.txt"));
    terminal.type("J\r");
    try {
        run();
        FAIL() << "wrote over a directory";
    } catch (const FileFailure& failure) {
        EXPECT_EQ(failure.path, dir.file("ArtiDru2.txt").string());
    }
}

// The lists take their places only once all three are complete and
// converted, so a run that fails leaves the lists of the last run as they
// were, instead of emptied or half written.
TEST_F(ArticleListsFlowTest, AFailingRunLeavesTheListsOfTheLastRun) {
    dir.write("ArtiDru1.txt", "Liste 1 vom letzten Lauf\r\n");
    fs::create_directory(dir.file("ArtiDru3.txt"));
    terminal.type("J\r");
    EXPECT_THROW(run(), FileFailure);
    EXPECT_EQ(dir.read("ArtiDru1.txt"), "Liste 1 vom letzten Lauf\r\n");
    EXPECT_FALSE(dir.exists("ArtiDru2.txt"));
    for (const auto& entry : fs::directory_iterator(dir.path))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << "left behind: " << entry.path();
}

// The lists are written from the sorted file as it is after the
// confirmation: one changed while the run waited is read as it stands, one
// removed fails and leaves the lists of the last run.
TEST_F(ArticleListsFlowTest, TheListsReadTheSortedFileAsItIsAfterTheConfirmation) {
    const std::string changed =
        "\"7\",\"DIL8\",\"\",\"NE555\",\"\",\"Timer\",\"\",\"ST29\",0,\"\",\"\",0,\"\",\"\",0,\"\",\"\",0,3,\"K1\",0,\"\"\r\n";
    terminal.type("J");
    terminal.check([&] { dir.write("Artikel3.sor", changed); });
    terminal.type("\r");
    run();
    ASSERT_EQ(next, Screen::ArticleMenu);
    const std::string list1 = dir.read("ArtiDru1.txt");
    EXPECT_NE(list1.find("\r\n    7        DIL8      NE555       K1          Timer\r\n\f\r\n"), std::string::npos) << list1;
    EXPECT_EQ(list1.find("0603"), std::string::npos);

    terminal.type("J");
    terminal.check([&] { fs::remove(dir.file("Artikel3.sor")); });
    terminal.type("\r");
    try {
        run();
        FAIL() << "the sorted file was gone";
    } catch (const FileFailure& failure) {
        EXPECT_STREQ(failure.what(), "Datei nicht gefunden");
        EXPECT_EQ(failure.path, dir.file("Artikel3.sor").string());
    }
    EXPECT_EQ(dir.read("ArtiDru1.txt"), list1);
}

}  // namespace
