// The article search over real article files: what it finds, the result
// lines at their columns, the pages, and the way back to the article menu.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "articles/article_search.h"
#include "articles/stocked_article.h"
#include "platform/codepage.h"
#include "platform/failures.h"
#include "support/article_store.h"
#include "support/program_fixture.h"

namespace {

const std::string keyPrompt = " Weiter mit Taste ...";

struct ArticleSearchTest : ProgramTest {
    Screen next = Screen::End;
    std::vector<Frame> waits;  // the screen at every key wait, with its prompt shown

    void search() {
        runUntilIdle([&](Program& p) { next = searchArticles(p); });
    }

    // The search text, then a key at every wait until the next search screen,
    // where Enter leaves; the screens of the waits are kept.
    void searchFor(const std::string& text, int keyWaits) {
        terminal.type(text + "\r");
        for (int wait = 0; wait < keyWaits; ++wait) {
            terminal.idle();  // the first poll finds nothing, so the prompt is drawn
            terminal.check([this] { waits.push_back(terminal.lastFrame()); });
            terminal.type(" ");
        }
        terminal.type("\r");
        search();
    }

    std::string waitLine(std::size_t wait, int row) const { return screenLine(waits.at(wait), row); }

    // The article numbers listed from row 5 down, up to the first row that holds none.
    std::vector<std::string> listed(std::size_t wait) const {
        std::vector<std::string> numbers;
        for (int row = 5; row <= 24; ++row) {
            const std::string text = screenLine(waits.at(wait), row);
            if (text.empty() || text[0] != 'A') break;
            numbers.push_back(text.substr(0, text.find(' ')));
        }
        return numbers;
    }
};

std::vector<std::string> numbers(int first, int last) {
    std::vector<std::string> list;
    for (int n = first; n <= last; ++n) list.push_back("A" + std::to_string(n));
    return list;
}

TEST_F(ArticleSearchTest, ScreenBeforeTheSearchText) {
    terminal.check([this] {
        EXPECT_EQ(line(1), "  Artikel  Suchen");
        EXPECT_EQ(colourMap(shown(), 1), std::string(80, 'r'));
        EXPECT_EQ(line(2), "");
        EXPECT_EQ(line(3), std::string("          Wert         Gehäuse     Menge  Preis  Lager  Artikelbezeichnung"_dos));
        EXPECT_EQ(colour(3, 11), "7/0");
        EXPECT_EQ(line(25), "   Es wir bei Wert und bei Artikelbezeichnung gesucht!");
        EXPECT_EQ(terminal.lastCursor().row, 3);
        EXPECT_EQ(terminal.lastCursor().column, 3);
    });
    terminal.type("\r");
    search();
    EXPECT_EQ(next, Screen::ArticleMenu);
    EXPECT_TRUE(terminal.scriptDone());
}

// A part of the value or the first description, case and blanks as stored,
// never across the end of a field.
TEST_F(ArticleSearchTest, WhatATextFinds) {
    storeArticles(dir, {
        stockedArticle({.articleNumber = "A1", .value1 = "10k"}),
        stockedArticle({.articleNumber = "A2", .value1 = "110k"}),
        stockedArticle({.articleNumber = "A3", .value1 = "10K"}),
        stockedArticle({.articleNumber = "A4", .value1 = "x", .description1 = "Widerstand 10k"}),
        stockedArticle({.articleNumber = "A5", .value1 = "1 0k", .value2 = "10k", .orderNumber1 = "10k"}),
        stockedArticle({.articleNumber = "A6", .value1 = "abcdefghijklmn", .value2 = "opq"}),
        stockedArticle({.articleNumber = "A7", .description1 = "123456789012345678901234567890"}),
    });
    struct Case {
        std::string typed;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {"10k", {"A1", "A2", "A4"}},
        {"K", {"A3"}},
        {"\"10k \"", {"A1", "A2", "A4"}},  // the blanks that fill a field
        {"mno", {}},
        {"mn", {"A6"}},
        {"123456789012345678901234567890", {"A7"}},
        {"123456789012345678901234567890x", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        waits.clear();
        searchFor(c.typed, 1);
        ASSERT_EQ(waits.size(), 1u);
        EXPECT_EQ(listed(0), c.found);
        EXPECT_EQ(waitLine(0, 5 + static_cast<int>(c.found.size())), "Ende der Artikel-Datei");
        EXPECT_EQ(next, Screen::ArticleMenu);
    }
}

TEST_F(ArticleSearchTest, ResultLineColumns) {
    struct Case {
        ArticleFields fields;
        std::string row;
    };
    const Case cases[] = {
        {{.articleNumber = "1234567890123", .package1 = "0207/10", .value1 = "10k",
          .description1 = "Widerstand 10k Metallschicht", .price1 = 0.082f, .quantity = 850, .location = "A01"},
         "1234567890" "10k       " "   " "0207/10   " "   850" "    0.08" "    " "A01  " "Widerstand 10k Metal"},
        // The quantity pushes the price right; the storage place keeps its column.
        {{.articleNumber = "7", .package1 = "TO92", .value1 = "BC547 10k", .description1 = "Transistor",
          .price1 = 1.5f, .quantity = 1000000, .location = "K12"},
         "7         " "BC547 10k " "   " "TO92      " "%1000000" "    1.50" "  " "K12  " "Transistor"},
        {{.articleNumber = "88", .package1 = "ABCDEFGHIJKLMN", .value1 = "10kABCDEFGHIJK",
          .description1 = "x", .price1 = -0.5f, .quantity = -12, .location = "12345"},
         "88        " "10kABCDEFG" "   " "ABCDEFGHIJ" "   -12" "   -0.50" "    " "12345" "x"},
    };
    std::vector<ArticleRecord> records;
    for (const Case& c : cases) records.push_back(stockedArticle(c.fields));
    storeArticles(dir, records);
    searchFor("10k", 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(waitLine(0, 5 + static_cast<int>(i)), cases[i].row);
    EXPECT_EQ(waitLine(0, 8), "Ende der Artikel-Datei");
}

TEST_F(ArticleSearchTest, NoMatchAndAMissingFile) {
    searchFor("xyz", 1);
    EXPECT_EQ(waitLine(0, 3).substr(0, 12), "  xyz     We");
    EXPECT_EQ(waitLine(0, 5), "Ende der Artikel-Datei");
    EXPECT_EQ(waitLine(0, 6), "");
    EXPECT_EQ(waitLine(0, 7), keyPrompt);
    EXPECT_TRUE(dir.exists("StArti32.txt"));
    EXPECT_EQ(dir.read("StArti32.txt"), "");
}

// The first page holds 18 results; the 19th waits and opens the next page,
// which holds 19 because the count starts again at 0 with it.
TEST_F(ArticleSearchTest, Pages) {
    struct Case {
        int matches;
        std::vector<std::vector<std::string>> pages;
        std::vector<int> promptRows;  // the key prompt at each wait
        int endRow;                   // "Ende der Artikel-Datei" on the last page
    };
    const Case cases[] = {
        {18, {numbers(1, 18)}, {25}, 23},
        {19, {numbers(1, 18), numbers(19, 19)}, {23, 8}, 6},
        {38, {numbers(1, 18), numbers(19, 37), numbers(38, 38)}, {23, 24, 8}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.matches);
        std::vector<ArticleRecord> records = numberedArticles(c.matches, "R");
        records.insert(records.begin() + 3, stockedArticle({.articleNumber = "B", .value1 = "kein"}));
        storeArticles(dir, records);
        waits.clear();
        searchFor("R", static_cast<int>(c.pages.size()));
        ASSERT_EQ(waits.size(), c.pages.size());
        for (std::size_t page = 0; page < c.pages.size(); ++page) {
            SCOPED_TRACE(page);
            EXPECT_EQ(listed(page), c.pages[page]);
            EXPECT_EQ(waitLine(page, c.promptRows[page]).substr(0, keyPrompt.size()), keyPrompt);
            EXPECT_EQ(waitLine(page, 1), "  Artikel  Suchen");
            if (page > 0) {
                EXPECT_EQ(waitLine(page, 3).substr(0, 10), "  R       ");  // over the column titles
                EXPECT_EQ(waitLine(page, 25), "");  // no status message on a later page
            }
        }
        EXPECT_EQ(waitLine(c.pages.size() - 1, c.endRow), "Ende der Artikel-Datei");
        EXPECT_EQ(next, Screen::ArticleMenu);
    }
}

TEST_F(ArticleSearchTest, EverySearchEndsWithTheLastRecordInTheBuffer) {
    const std::vector<ArticleRecord> records = numberedArticles(5);
    storeArticles(dir, records);
    searchFor("V2", 1);
    EXPECT_EQ(listed(0), std::vector<std::string>{"A2"});
    EXPECT_EQ(storedBytes(program.recordBuffer), storedBytes(records[4]));
}

TEST_F(ArticleSearchTest, DamagedRecordEndsTheProgram) {
    std::vector<ArticleRecord> records = numberedArticles(4);
    records[2].tag = "ST28";
    storeArticles(dir, records);
    terminal.type("V\r");
    try {
        search();
        FAIL() << "the search went past a damaged record";
    } catch (const ProgramEnd& end) {
        EXPECT_THAT(end.what(), ::testing::StartsWith("StArti32.txt: Datensatz 3 ist besch"));
    }
    // Drawn, though never shown: the program ends before it waits again.
    EXPECT_EQ(screenLine(program.console.frame(), 5).substr(0, 3), "A1 ");
    EXPECT_EQ(screenLine(program.console.frame(), 6).substr(0, 3), "A2 ");
    EXPECT_EQ(screenLine(program.console.frame(), 7), "");
}

// Run from the menus, the end waits one second with the records listed
// before the damaged one on the screen.
TEST_F(ArticleSearchTest, DamagedRecordIsSeenForASecondBeforeTheEnd) {
    std::vector<ArticleRecord> records = numberedArticles(4);
    records[2].tag = "ST28";
    storeArticles(dir, records);
    terminal.type("as");
    terminal.type("V\r");
    std::string listed;
    std::chrono::milliseconds wait{0};
    terminal.check([&] {
        listed = line(5).substr(0, 3) + line(6).substr(0, 3);
        wait = terminal.lastTimeout();
    });
    EXPECT_THROW(startUp(program), ProgramEnd);
    EXPECT_EQ(listed, "A1 A2 ");
    EXPECT_EQ(wait, std::chrono::milliseconds(1000));
}

}  // namespace
