/*
 * Plays scripted keys into the article menu and checks the rows, colours, next screen and stored
 * article file that result. Keys, idle waits and checks are queued first, in the order they are to
 * happen, and take effect once the program reads input. That starts either with chooseFrom, which
 * runs the menu once and gives back the screen it chose, or with run, which begins at the main
 * menu and so needs an "a" first.
 */
#include "articles/article_menu.h"

#include <gtest/gtest.h>

#include "flows/article_flow_fixture.h"
#include "platform/codepage.h"

namespace {

// Runs the article menu on its own until it returns the next screen.
Screen chooseFrom(ArticleFlow& flow) { return showArticleMenu(flow.program); }

TEST(ArticleMenu, DrawsEveryRowWithItsKeyLetterInYellow) {
    ArticleFlow flow;
    flow.store({fullArticle("1")});
    flow.type("a");
    flow.run();
    struct Row {
        int row;
        std::string_view text;
        std::string colours;  // from column 1, the rest of the row plain
    };
    // Eleven plain columns put the Y at column 12, the first letter of the text. Rows 9 and 13 add
    // eight more for "Artikel ", which moves it to column 20, the l or the s.
    const std::string plain = std::string(11, '.');
    const Row rows[] = {
        {6, "           Artikel ...", ""},
        {8, "           Aufnehmen / ändern (<┘)"_dos, plain + "Y"},
        {9, "           Artikel löschen"_dos, plain + "........Y"},
        {10, "           Druckdateien von Artikeldatenbank erstellen", plain + "Y"},
        {11, "           Zugang-Abgang", plain + "Y"},
        {12, "           Lager-Artikel-Wert:         30.00 Euro   bei     1   'Artikel'", ""},
        {13, "           Artikel suchen", plain + "........Y"},
        {15, "           HAUPTMENÜ (E)"_dos, plain + "Y"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.row));
        EXPECT_EQ(flow.line(r.row), r.text);
        // Row 12 is compared as text only; its empty colours entry would otherwise demand 80 plain
        // columns.
        if (r.row == 12) continue;
        EXPECT_EQ(flow.colours(r.row), r.colours + std::string(80 - r.colours.size(), '.'));
    }
    // With the table above and row 2 below, this covers all 25 rows.
    for (const int empty : {1, 3, 4, 5, 7, 14, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25})
        EXPECT_EQ(flow.line(empty), "") << "row " << empty;
    EXPECT_EQ(runColour(flow.shown(), 2, 1, 80), "14/1");
    EXPECT_EQ(flow.line(2).substr(0, 12), std::string(" V3.2  Stück"_dos));
    EXPECT_EQ(runColour(flow.shown(), 25, 1, 80), "7/0");  // the main menu's notice is gone
}

TEST(ArticleMenu, EachKeyChoosesItsScreen) {
    struct Case {
        std::string key;
        Screen next;
    };
    const Case cases[] = {
        {"A", Screen::ArticleForm},    {"a", Screen::ArticleForm},    {"\r", Screen::ArticleForm},
        {"D", Screen::ArticleLists},   {"d", Screen::ArticleLists},   {"Z", Screen::StockMovement},
        {"z", Screen::StockMovement},  {"S", Screen::ArticleSearch},  {"s", Screen::ArticleSearch},
        {"H", Screen::MainMenu},       {"h", Screen::MainMenu},       {"E", Screen::MainMenu},
        {"e", Screen::MainMenu},       {keys::backspace, Screen::MainMenu}, {" ", Screen::MainMenu},
        {keys::escape, Screen::MainMenu}, {"L", Screen::ArticleMenu}, {"l", Screen::ArticleMenu},
    };
    for (const Case& c : cases) {
        ArticleFlow flow;
        flow.press(c.key);
        // The key is printed as a number because Enter, for one, would not be readable.
        EXPECT_EQ(chooseFrom(flow), c.next) << "key " << static_cast<int>(c.key[0]);
        EXPECT_TRUE(flow.terminal.scriptDone());
    }
}

TEST(ArticleMenu, DropsTabExtendedAndOtherKeysWithoutRedrawing) {
    ArticleFlow flow;
    // Queued as a check, the marker is written while the menu already waits for a key; written
    // earlier, the first drawing would wipe it.
    flow.check([&] {
        flow.program.console.moveTo(20, 1);
        flow.program.console.write("marker");  // a redraw would clear it
    });
    for (const std::string& key : {keys::tab, keys::f1, keys::up, keys::down, keys::del, std::string("x"),
                                   std::string("1"), std::string("\x84")})
        flow.press(key);
    flow.check([&] { EXPECT_EQ(flow.line(20), "marker"); });
    flow.type("h");
    EXPECT_EQ(chooseFrom(flow), Screen::MainMenu);
    EXPECT_TRUE(flow.terminal.scriptDone());
}

TEST(ArticleMenu, DeletingShowsANoticeForThreeSecondsAndDeletesNothing) {
    ArticleFlow flow;
    flow.store({fullArticle("1"), fullArticle("2")});
    const std::string before = flow.articleFile();
    flow.type("l");
    flow.check([&] {
        EXPECT_EQ(flow.line(18), std::string("    Zur Zeit nicht direkt möglich"_dos));
        // The notice is 29 characters long and starts at column 5, hence index 4.
        EXPECT_EQ(flow.colours(18).substr(4, 29), std::string(29, '.'));
        EXPECT_EQ(flow.terminal.lastTimeout(), std::chrono::seconds(3));
    });
    flow.terminal.idle();  // the pause runs out
    EXPECT_EQ(chooseFrom(flow), Screen::ArticleMenu);
    EXPECT_EQ(flow.articleFile(), before);
    // The menu entered again is drawn afresh.
    flow.type("h");
    EXPECT_EQ(chooseFrom(flow), Screen::MainMenu);
    EXPECT_EQ(flow.line(18), "");
}

TEST(ArticleMenu, AKeyDuringTheDeletingNoticeActsOnTheRedrawnMenu) {
    ArticleFlow flow;
    flow.type("ls");
    EXPECT_EQ(chooseFrom(flow), Screen::ArticleMenu);
    // The pause has already taken the "s" from the script, yet the second call acts on it, so the
    // key must be kept from one call to the next.
    EXPECT_TRUE(flow.terminal.scriptDone());
    EXPECT_EQ(chooseFrom(flow), Screen::ArticleSearch);
}

TEST(ArticleMenu, TheFormReturnsToItAndItReturnsToTheMainMenu) {
    ArticleFlow flow;
    flow.type("a\r");  // main menu, article menu: the entry form
    flow.press(keys::escape);
    flow.check([&] { EXPECT_EQ(flow.line(8), std::string("           Aufnehmen / ändern (<┘)"_dos)); });
    flow.press(keys::escape);
    flow.check([&] {
        EXPECT_EQ(flow.line(7), std::string("       H A U P T - M E N Ü            Programm Einstellungen"_dos));
    });
    // In the article menu "e" would only lead back to the main menu, so the program ending also
    // proves which menu was reached.
    flow.type("e");
    flow.run();
    EXPECT_TRUE(flow.ended);
}

TEST(ArticleMenu, MissingArticleFileIsCreatedAndShowsAStockValueOfZero) {
    ArticleFlow flow;
    flow.type("A");
    flow.run();
    // Without records the count stays blank instead of showing 0.
    EXPECT_EQ(flow.line(12), "           Lager-Artikel-Wert:          0.00 Euro   bei         'Artikel'");
    EXPECT_TRUE(flow.dir.exists("StArti32.txt"));
    EXPECT_EQ(flow.articleFile(), "");
}

}  // namespace
