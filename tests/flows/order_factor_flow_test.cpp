#include <gtest/gtest.h>

#include "app/main_menu.h"
#include "bom/report_fixture.h"
#include "platform/codepage.h"

namespace {

using OrderFactorFlowTest = ReportTest;

const std::string warning1 = " ACHTUNG !    Die Artikel-Nummern Suche ist nicht  J !";
const std::string warning2(" Da eine Ausgabe des Stücklisten-Types ST3 keinen Sinn machen würde,"_dos);
const std::string warning3 = " wird sie auf J gestellt.";

TEST_F(OrderFactorFlowTest, EmptyAnswerMeansOneBoardAndSaysSo) {
    parts({{"R1", "1k", "0805"}});
    run("", [&] {
        EXPECT_EQ(line(10), "      Bestell-Faktor ?  1");
        EXPECT_EQ(line(11), "");
        EXPECT_EQ(line(12).substr(0, 10), "       R1 ");
    });
    EXPECT_EQ(program.orderFactor, 1);
}

TEST_F(OrderFactorFlowTest, TypedFactorIsKeptAsTypedAndTheFirstGroupEndsItsLine) {
    parts({{"R1", "1k", "0805"}});
    run("2.5", [&] {
        EXPECT_EQ(line(10), "      Bestell-Faktor ? 2.5");
        EXPECT_EQ(line(11).substr(0, 10), "       R1 ");
    });
    EXPECT_EQ(program.orderFactor, 2.5f);
}

TEST_F(OrderFactorFlowTest, FactorOfAnEarlierRunIsNotAskedAgain) {
    program.orderFactor = 4;
    parts({{"R1", "1k", "0805"}});
    terminal.check([&] { EXPECT_EQ(line(11).substr(0, 10), "       R1 "); });
    terminal.type(" ");
    runUntilIdle(runReport);
    EXPECT_EQ(listLines(order())[6].substr(0, 10), "     4   1");
}

// A switched-off article-number search is switched on with a warning that
// comes once; the main menu then shows "J", the settings file stays as it was.
TEST_F(OrderFactorFlowTest, SwitchedOffSearchIsSwitchedOnWithAWarning) {
    program.settings.articleNumberSearch = "N";
    parts({{"R1", "1k", "0805"}, {"R2", "2k", "0805"}});
    articles({testArticle("W1", "0805", "1k")});
    run("", [&] {
        EXPECT_EQ(line(10), "      Bestell-Faktor ?  1");
        EXPECT_EQ(line(11), "");
        EXPECT_EQ(line(12), "");
        EXPECT_EQ(line(13), warning1);
        EXPECT_EQ(line(14), warning2);
        EXPECT_EQ(line(15), warning3);
        EXPECT_EQ(line(16), "");
        EXPECT_EQ(line(17).substr(0, 10), "       R1 ");
        EXPECT_EQ(line(19).substr(0, 10), "       R2 ");
        EXPECT_EQ(line(20), "");
    });
    EXPECT_EQ(program.settings.articleNumberSearch, "J");
    EXPECT_EQ(listLines(placement())[6].substr(54, 2), "W1");
    EXPECT_FALSE(dir.exists("StPL32.txt"));

    terminal.check([&] { EXPECT_EQ(line(11), "       Programm Einstellungen         Art-Nr.Suche J"); });
    runUntilIdle(runMainMenu);
}

TEST_F(OrderFactorFlowTest, WarningAfterATypedFactorEndsThePromptLineFirst) {
    program.settings.articleNumberSearch = "X";
    parts({});
    run("3", [&] {
        EXPECT_EQ(line(10), "      Bestell-Faktor ? 3");
        EXPECT_EQ(line(11), "");
        EXPECT_EQ(line(12), warning1);
    });
}

// While the progress is not hidden, each joined part is echoed at row 16,
// column 6, and the cursor stays behind it: the rest of the group's line
// follows there, its blanks over what the next name printed behind the echo.
TEST_F(OrderFactorFlowTest, JoinedPartsAreEchoedAtRow16UnlessHidden) {
    program.settings.hideProgress = "N";
    parts({{"R1", "1k", "0805"}, {"R2", "1k", "0805"}, {"R3", "1k", "0805"}});
    run("", [&] {
        EXPECT_EQ(line(12), "       R1 R2");
        EXPECT_EQ(line(16), ListLine().at(6, " Bauteil: R3").at(55, "0805").at(65, "1k").at(76, "  3").text);
    });
    EXPECT_EQ(listLines(placement())[6].substr(0, 16), "       R1 R2 R3 ");

    program.settings.hideProgress = "J";
    program.orderFactor = 0;
    run("", [&] {
        EXPECT_EQ(line(12), ListLine().at(8, "R1 R2 R3 ").at(55, "0805").at(65, "1k").at(76, "  3").text);
        EXPECT_EQ(line(16), "");
    });
}

}  // namespace
