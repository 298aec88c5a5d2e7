// The bill-of-materials run from the main menu: "S", the part list, the
// questions of the run, the three finished lists and the main menu again.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "bom/report_fixture.h"
#include "platform/codepage.h"
#include "support/eagle_export.h"

namespace {

constexpr std::string_view settingsLine =
    "\"EAGLE/\",\"\",\"\",60,\"\",\"J\",\"\",\"Werkstatt\",\"J\",\"\",0,\"\",\"\"\r\n";

// Answers whatever the run asks, by what the screen shows at the cursor:
// the part list's name, Enter for every missing value, the order factor, a
// key for the closing message. Stops once the main menu is back.
struct BomFlowTest : ReportTest {
    std::string listName;
    std::string factor;
    bool started = false;
    bool finished = false;
    int missingValues = 0;
    int failures = 0;
    std::function<void()> onFailure;  // runs at the failure message, before the key that ends it

    void SetUp() override {
        ReportTest::SetUp();
        dir.write("StPL32.txt", settingsLine);
    }

    void respond() {
        const Frame& frame = terminal.lastFrame();
        const std::string atCursor = screenLine(frame, terminal.lastCursor().row);
        if (screenLine(frame, 23).find("Stückliste erstellt"_dos) != std::string::npos) {
            terminal.type(" ");
            finished = true;
            return;
        }
        if (screenLine(frame, terminal.lastCursor().row - 1) == " Quelldatei gefunden werden.") {
            ++failures;
            if (onFailure) onFailure();
            started = false;  // the main menu comes again: start the next run
            terminal.type(" ");
        } else if (!started && screenLine(frame, 10).find("tückliste(n) erstellen"_dos) != std::string::npos) {
            terminal.type("s");
            started = true;
        } else if (atCursor.find("Quell-Datei ->") != std::string::npos) {
            terminal.type(listName + "\r");
        } else if (atCursor.find("Value eingeben ?") != std::string::npos) {
            terminal.press(keys::enter);
            ++missingValues;
        } else if (atCursor.find("Bestell-Faktor ?") != std::string::npos) {
            terminal.type(factor + "\r");
        } else {
            return;  // nothing the run asks: the script ends here
        }
        terminal.check([this] { respond(); });
    }

    void runFromMainMenu(std::string name, std::string boards = "") {
        listName = std::move(name);
        factor = std::move(boards);
        terminal.check([this] { respond(); });
        runProgram();
    }

    std::string list(std::string_view name) const { return dir.read("eagle/" + std::string(name)); }
};

// The sum of the quantity column over the group lines of a placement list.
int placedParts(const std::string& placementList) {
    int sum = 0;
    for (const std::string& line : listLines(placementList))
        if (line.size() == 78 && line.substr(75, 3).find_first_not_of(" 0123456789") == std::string::npos)
            sum += std::stoi(line.substr(75, 3));
    return sum;
}

TEST_F(BomFlowTest, WindowsCharactersOfThePartListComeBackInTheFinishedLists) {
    dir.write("eagle/netz.txt",
              eagleExport(boardHeader, {boardLine("C1", "4,7\xB5", "0805"), boardLine("TH1", "25\xB0" "C", "F\xFChler"),
                                        boardLine("X1", "", "PAD"), boardLine("C2", "4,7\xB5", "0805")}));
    articles({testArticle("ELKO47", "0805", "4,7\xE6", "Elko@4,7\xE6" "F", "B\x81rklin", "E 4,7-50", 0.2f, 0.05f)});
    runFromMainMenu("NETZ", "2");
    ASSERT_TRUE(finished);
    EXPECT_EQ(missingValues, 1);
    EXPECT_EQ(line(10), std::string("       Stückliste(n) erstellen"_dos));
    // The main menu after a run is cleared in normal colours, not in the key wait's yellow.
    EXPECT_EQ(runColour(shown(), 15, 1, 80), "7/0");

    const std::vector<std::string> placementLines = listLines(list("NETZ_1.TXT"));
    EXPECT_EQ(placementLines[6],
              ListLine().at(8, "C1 C2 ").at(45, "0805").at(55, "ELKO47").at(65, "4,7\xB5").at(76, "  2").text);
    EXPECT_EQ(placementLines[8], ListLine().at(8, "TH1 ").at(45, "F\xFChler").at(65, "25\xB0" "C").at(76, "  1").text);
    EXPECT_EQ(placementLines[10], ListLine().at(8, "X1 ").at(45, "PAD").at(76, "  1").text);

    // The '@' of the description is left out: the rest of its line moves left.
    const std::vector<std::string> orderLines = listLines(list("NETZ_2.TXT"));
    EXPECT_EQ(orderLines[6], ListLine()
                                 .at(2, "    4")
                                 .at(8, "  2")
                                 .at(14, "ELKO47")
                                 .at(24, "4,7\xB5")
                                 .at(34, "Elko4,7\xB5" "F")
                                 .at(45, "B\xFCrkl")
                                 .at(52, "E 4,7-50     ")
                                 .at(65, "  0.20")
                                 .at(73, "   0.40")
                                 .text);
    EXPECT_EQ(orderLines[7], ListLine().at(46, windows1252("Bestückungsk.")).at(66, "  0.05").at(74, "   0.10").text);

    const std::vector<std::string> excelLines = listLines(list("NETZ_3.TXT"));
    EXPECT_EQ(excelLines[6], ListLine()
                                 .at(8, "C1 C2 ")
                                 .at(50, "0805")
                                 .at(65, "4,7\xB5")
                                 .at(76, "  2")
                                 .at(84, "ELKO47")
                                 .at(95, "B\xFCrklin        ")
                                 .at(112, "E 4,7-50       ")
                                 .text);
    EXPECT_EQ(dir.read("Ansi.TXT"), list("NETZ_3.TXT"));
}

// A failure in the middle of a run (here the article file cannot be opened)
// shows the failure lines and leads back to the main menu; the lists begun
// are closed, and the next run starts clean.
TEST_F(BomFlowTest, FailureInTheRunLeadsToTheMainMenuAndTheNextRunWorks) {
    dir.write("eagle/netz.txt", eagleExport(boardHeader, {boardLine("R1", "1k", "0805"), boardLine("R2", "1k", "0805"),
                                                          boardLine("C1", "100n", "0805")}));
    std::filesystem::create_directory(dir.file("StArti32.txt"));
    onFailure = [&] {
        EXPECT_EQ(program.parts.part(2).handled, 1);  // marked before R1's group was looked up
        std::filesystem::remove(dir.file("StArti32.txt"));
    };
    runFromMainMenu("NETZ");
    EXPECT_EQ(failures, 1);
    ASSERT_TRUE(finished);
    for (int i = 1; i <= program.parts.count; ++i) EXPECT_EQ(program.parts.part(i).handled, 0);
    EXPECT_EQ(placedParts(list("NETZ_1.TXT")), 3);
    EXPECT_EQ(line(10), std::string("       Stückliste(n) erstellen"_dos));
}

TEST_F(BomFlowTest, NoNameGivesNoListsAndTheMainMenu) {
    dir.write("eagle/netz.txt", eagleExport(boardHeader, {boardLine("R1", "1k", "0805")}));
    runFromMainMenu("");
    EXPECT_FALSE(dir.exists("eagle/_1.TXT"));
    EXPECT_FALSE(dir.exists("StArti32.txt"));
    EXPECT_EQ(line(10), std::string("       Stückliste(n) erstellen"_dos));
}

struct RealExport {
    const char* file;
    const char* typedName;
    int parts;
    int emptyValues;
};

// Each real export runs to three lists, and every part is placed once.
TEST_F(BomFlowTest, RealExportsRunToThreeLists) {
    const std::filesystem::path fixtures = std::filesystem::path(STUECKLISTE_FIXTURES) / "eagle-partlists";
    if (!std::filesystem::exists(fixtures)) GTEST_SKIP() << "real EAGLE exports not found at " << fixtures;
    const RealExport exports[] = {
        {"diypinball_5.10.0_sch_224parts.txt", "pinball", 224, 42},
        {"esc-eagle_6.3.0_sch_crlf.txt", "esc", 58, 6},
        {"esp12_5.9.0_brd_mil_crlf.txt", "esp12", 78, 15},
        {"ln2block_7.6.0_brd_mm_umlaut.txt", "ln2block", 53, 1},
        {"tvbgone_5.11.0_brd_mil_emptyvalues.txt", "tvbgone", 31, 24},
    };
    std::filesystem::create_directories(dir.file("eagle"));
    for (const RealExport& real : exports) {
        // Read in place under a name of at most 8 characters; the lists are
        // written beside the link.
        std::filesystem::create_symlink(fixtures / real.file, dir.file("eagle") / (std::string(real.typedName) + ".txt"));
    }
    for (const RealExport& real : exports) {
        SCOPED_TRACE(real.file);
        started = finished = false;
        missingValues = 0;
        runFromMainMenu(real.typedName, "1");
        ASSERT_TRUE(finished);
        const std::string base = std::string(real.typedName).substr(0, 6);
        for (const char* suffix : {"_1.TXT", "_2.TXT", "_3.TXT"}) EXPECT_TRUE(dir.exists("eagle/" + base + suffix));
        EXPECT_EQ(program.parts.count, real.parts);
        EXPECT_EQ(missingValues, real.emptyValues);
        EXPECT_EQ(placedParts(list(base + "_1.TXT")), program.parts.count);
    }
}

TEST_F(BomFlowTest, RealBoardExportListsItsGroups) {
    const std::filesystem::path fixture =
        std::filesystem::path(STUECKLISTE_FIXTURES) / "eagle-partlists" / "ln2block_7.6.0_brd_mm_umlaut.txt";
    if (!std::filesystem::exists(fixture)) GTEST_SKIP() << "real EAGLE export not found at " << fixture;
    std::filesystem::create_directories(dir.file("eagle"));
    std::filesystem::create_symlink(fixture, dir.file("eagle/ln2block.txt"));
    articles({testArticle("R-1K5", "0207/7", "1K5", "Widerstand 1,5k", "Reichelt", "METALL 1,50K", 0.08f, 0.02f)});
    runFromMainMenu("ln2block", "10");
    ASSERT_TRUE(finished);
    EXPECT_EQ(missingValues, 1);  // D2
    EXPECT_EQ(program.parts.count, 53);

    const std::string placementList = list("ln2blo_1.TXT");
    const std::vector<std::string> placementLines = listLines(placementList);
    EXPECT_EQ(placementLines[2], "       Info -> Exported from ln2block_tht4.brd at 21/05/2021 09:19");
    const std::string resistors =
        ListLine().at(8, "R1 R2 R3 R6 R12 ").at(45, "0207/7").at(55, "R-1K5").at(65, "1K5").at(76, "  5").text;
    EXPECT_NE(placementList.find(resistors + "\r\n"), std::string::npos);
    const std::string green = ListLine().at(8, "LED3 ").at(45, "LED3MM").at(65, "gr\xFCn").at(76, "  1").text;
    EXPECT_NE(placementList.find(green + "\r\n"), std::string::npos);
    const std::string relay =
        ListLine().at(8, "K1 ").at(45, "MEDER_MS_1").at(65, "Reichelt MS").at(76, "  1").text;
    EXPECT_NE(placementList.find(relay + "\r\n"), std::string::npos);

    const std::string orderList = list("ln2blo_2.TXT");
    const std::string matched = ListLine()
                                    .at(2, "   50")
                                    .at(8, "  5")
                                    .at(14, "R-1K5")
                                    .at(24, "1K5")
                                    .at(34, "Widerstand")
                                    .at(46, "Reich")
                                    .at(53, "METALL 1,50K ")
                                    .at(66, "  0.08")
                                    .at(74, "   0.40")
                                    .text;
    EXPECT_NE(orderList.find(matched + "\r\n"), std::string::npos);
    EXPECT_NE(orderList.find(ListLine().at(2, "   10").at(8, "  1").at(14, "LED3MM").at(24, "gr\xFCn").text + "\r\n\r\n"),
              std::string::npos);
    EXPECT_NE(orderList.find(std::string(ListLine().at(53, "Gesamt:").at(72, "     5.00"))), std::string::npos);

    const std::string excelList = list("ln2blo_3.TXT");
    EXPECT_NE(excelList.find(ListLine()
                                 .at(8, "R1 R2 R3 R6 R12 ")
                                 .at(50, "0207/7")
                                 .at(65, "1K5")
                                 .at(76, "  5")
                                 .at(84, "R-1K5")
                                 .at(95, "Reichelt       ")
                                 .at(112, "METALL 1,50K   ")
                                 .text +
                             "\r\n"),
              std::string::npos);
}

}  // namespace
