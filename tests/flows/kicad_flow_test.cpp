// "S" with KiCad designs in the source directory: the listing shows them
// beside the EAGLE exports and leaves out the lists of earlier runs; a design
// is read by its full name and gives lists named after it; a bad one ends
// at the failure lines with its cause on the status bar.

#include <gtest/gtest.h>

#include "bom/source_choice.h"
#include "platform/codepage.h"
#include "support/eagle_export.h"
#include "support/program_fixture.h"

namespace {

constexpr std::string_view settingsLine = "\"EAGLE/\",\"\",\"\",60,\"\",\"N\",\"\",\"Kopf\",\"J\",\"\",0,\"\",\"\"\r\n";

struct KicadFlowTest : ProgramTest {
    void SetUp() override {
        dir.write("StPL32.txt", settingsLine);
        dir.write("eagle/netz.txt", eagleExport(boardHeader, {boardLine("R1", "1k", "0204/5")}));
        dir.write("eagle/plantcontrol.csv", "\"Reference\",\"Value\",\"Footprint\"\n\"R1,R2\",\"10k\",\"R:R_0603\"\n");
    }
};

TEST_F(KicadFlowTest, ListsDesignsAndReadsOneByItsFullName) {
    for (const char* name : {"NETZ_1.TXT", "netz_4.txt", "plantcontrol_2.TXT", "b.kicad_sch", "c.xml", "notes.doc"})
        dir.write(std::string("eagle/") + name, "x");
    terminal.type("s");
    terminal.check([&] {
        EXPECT_EQ(line(5), "b.kicad_sch     c.xml           netz.txt        plantcontrol.csv");
        EXPECT_EQ(line(6), "        4 Datei(en)");
    });
    terminal.type("plantcontrol\r");
    terminal.check([&] {
        EXPECT_EQ(line(2).substr(0, 43), "      Quellendatei: EAGLE/plantcontrol.csv ");
        EXPECT_EQ(program.parts.count, 2);
        EXPECT_EQ(program.parts.part(2).name, "R2       ");
        EXPECT_EQ(program.parts.part(2).package, "R_0603");
    });
    terminal.type("\r");  // the order factor
    terminal.type(" ");   // "Stückliste erstellt !"
    terminal.check([&] {
        for (const char* list : {"_1.TXT", "_2.TXT", "_3.TXT", "_4.TXT"})
            EXPECT_TRUE(dir.exists(std::string("eagle/plantcontrol") + list)) << list;
    });
    runProgram();
    EXPECT_TRUE(terminal.scriptDone());
}

TEST_F(KicadFlowTest, AWarningOfTheReadingStandsOnTheStatusBar) {
    dir.write("eagle/qty.csv", "Refs,Value,Qty\nR1 R2,10k,3\n");
    terminal.type("sqty\r");
    terminal.check([&] {
        EXPECT_EQ(program.parts.count, 2);
        EXPECT_EQ(line(25), "   Zeile 2: Qty 3, aber 2 Referenz(en)");
    });
    runProgram();
}

TEST_F(KicadFlowTest, ABadDesignShowsTheFailureLinesAndItsCause) {
    dir.write("eagle/broken.xml", "<export>\n<comp>\n");
    terminal.type("sbroken.xml\r");
    terminal.check([&] {
        EXPECT_EQ(line(3), std::string(" Es kann laut Pfadangabe, in Programm Einstellungen, keine mögliche"_dos));
        EXPECT_EQ(line(25).substr(0, 47), "   eagle/broken.xml: Zeile 2: kein g\x81ltiges XML");
    });
    terminal.type(" ");
    terminal.type("snetz\r");
    terminal.check([&] { EXPECT_EQ(program.parts.count, 1); });
    runProgram();
}

struct SourceChoiceTest : ProgramTest {
    SourceChoiceTest() { program.settings.sourcePath = "EAGLE/"; }
};

TEST_F(SourceChoiceTest, FindsTheFileATypedNameMeans) {
    for (const char* name : {"board.txt", "board.csv", "amp.kicad_sch", "amp.csv", "PLANTCONTROL.XML", "longer_name1.txt",
                             "a.b.c", "x"})
        dir.write(std::string("eagle/") + name, "x");
    struct Case {
        std::string typed;
        std::string dosName;  // "" for none
        std::string stem;
    };
    const Case cases[] = {
        {"board", "EAGLE/board.txt", "board"},             // .txt first
        {"amp", "EAGLE/amp.kicad_sch", "amp"},             // then .kicad_sch, before .csv
        {"amp.csv  ", "EAGLE/amp.csv", "amp"},             // the whole answer with its extension
        {"plantcontrol", "EAGLE/plantcontrol.xml", "plantcontrol"},  // longer than 8, letter case ignored
        {"longer_name1", "EAGLE/longer_name1.txt", "longer_name1"},
        {"a.b.c", "EAGLE/a.b.c", "a.b"},
        {"x", "EAGLE/x.txt", "x"},                         // not found: the EAGLE name, which then fails
        {"nothing_here", "EAGLE/nothing_.txt", "nothing_"},  // cut to 8 as the DOS program did
        {"   ", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::optional<SourceChoice> choice = chooseSource(program, c.typed);
        if (c.dosName.empty()) {
            EXPECT_FALSE(choice);
            continue;
        }
        ASSERT_TRUE(choice);
        EXPECT_EQ(choice->dosName, c.dosName);
        EXPECT_EQ(choice->stem, c.stem);
    }
}

TEST(SourceListTest, NamesOfListsAndWhatTheListingLeavesOut) {
    const std::pair<const char*, const char*> bases[] = {
        {"netz", "netz"}, {"platine", "platin"}, {"platine1", "platin"}, {"platine12", "platine12"}, {"a", "a"}};
    for (const auto& [stem, base] : bases) EXPECT_EQ(listBaseName(stem), base) << stem;
    EXPECT_EQ(partListNames({"PLATINE1.TXT", "PLATIN_1.TXT", "platin_3.txt", "platin_5.TXT", "x_1.TXT", "long_name.csv",
                             "long_name_4.TXT", "long_n_1.TXT", "a.pdf", "solo_2.TXT"}),
              (std::vector<std::string>{"PLATINE1.TXT", "platin_5.TXT", "x_1.TXT", "long_name.csv", "long_n_1.TXT", "solo_2.TXT"}));
}

}  // namespace
