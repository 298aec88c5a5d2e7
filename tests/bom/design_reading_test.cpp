// KiCad parts as the part table takes them: the character rules, the name,
// value and package cuts, the parts not fitted, the choice of the reader.

#include "bom/design_reading.h"

#include <gmock/gmock.h>

#include "platform/codepage.h"
#include "kicad/design_text.h"
#include "platform/failures.h"
#include "support/program_fixture.h"

namespace {

TEST(DesignTextTest, FollowsTheCharacterRules) {
    struct Case {
        std::string utf8;
        std::string dos;
        int replaced;
    };
    // The count is of characters, not bytes: the euro sign takes three bytes in UTF-8 but gives
    // one '?' and counts once. Control characters become blanks without being counted, so CR and
    // LF leave two blanks inside "1  0k", while the tab and DEL at the end are trimmed away.
    const Case cases[] = {
        {"  10k  ", "10k", 0},
        {"4,7\u03BCF", "4,7\xE6" "F", 0},        // Greek mu as the micro sign
        {"4,7\u00B5F", "4,7\xE6" "F", 0},        // the micro sign itself
        {"330\u2126", "330\xEA", 0},             // Ohm sign as Omega
        {"330\u03A9", "330\xEA", 0},
        {"\u200B 1k\u2060\uFEFF \u200F", "1k", 0},  // invisible, then blanks
        {"\u200A1k\u2010", "?1k?", 2},             // just outside the invisible range: replaced
        {"gro\u00DF \u00B1", "gro\xE1 \xF1", 0},
        {"5\u20AC \u2013", "5? ?", 2},           // CP437 lacks the euro and the en dash
        {"a\xFF" "b", "a?b", 1},                 // no UTF-8
        {"1\r\n0k\t\x7F", "1  0k", 0},         // control characters would break the lists' lines
        {"", "", 0},
    };
    for (const Case& c : cases) {
        int replaced = 0;
        EXPECT_EQ(designText(c.utf8, replaced), c.dos) << c.utf8;
        EXPECT_EQ(replaced, c.replaced) << c.utf8;
    }
}

// The warnings and the names asked for are collected over a whole test; the fixture is built anew
// for the next one.
struct DesignReadingTest : ProgramTest {
    std::vector<std::string> warnings;
    std::vector<std::string> asked;

    // Returns what takeDesignParts returns, which is true when parts had to be left out. The
    // answer " 47k " has blanks around it to show that a typed value is trimmed like one from the
    // design.
    bool take(const DesignParts& design) {
        const PartReading reading{[this](const std::string& name) {
                                      asked.push_back(name);
                                      return std::string(" 47k ");
                                  },
                                  false};
        return takeDesignParts(program, design, "Exported from x at y", reading, warnings);
    }
};

TEST_F(DesignReadingTest, MakesTablePartsOfKiCadParts) {
    DesignParts design;
    // The last field marks a part as not to be fitted. R4 to R7 leave it false and try the same
    // through the value, where DNP counts in any letter case.
    design.parts = {
        {"R1", "10k", "Resistor_SMD:R_0603_1608Metric", false},
        {"LONGREFERENCE12", "1n", "Capacitor_SMD:C_0603_1608Metric_Pad1.08x0.95mm", false},
        {"R2", "", "", false},
        {"R3", "10k", "R:R_0603", true},
        {"R4", "dnp", "R:R_0603", false},
        {"R5", "DNP(10k)", "", false},
        {"R6", "Dnp 10k", "", false},
        {"R7", "DNPX", "", false},
        {"R8", "", "", true},
        {"R\u20AC9", "1k\u2126", "lib:a:b", false},
    };
    EXPECT_FALSE(take(design));
    const PartTable& parts = program.parts;
    ASSERT_EQ(parts.count, 10);
    // Names are padded or cut to 9 characters. Of the package, only the text after the last colon
    // is kept, cut to 14 characters: "lib:a:b" gives "b". A part not fitted gets "nb" before its
    // value, or "nb" alone if it has none. DNPX stays as it is, because DNP must end there or be
    // followed by something like a blank or a bracket.
    const std::vector<std::array<std::string, 3>> expected = {
        {"R1       ", "10k", "R_0603_1608Met"},
        {"LONGREFER", "1n", "C_0603_1608Met"},
        {"R2       ", "47k", ""},
        {"R3       ", "nb 10k", "R_0603"},
        {"R4       ", "nb dnp", "R_0603"},
        {"R5       ", "nb DNP(10k)", ""},
        {"R6       ", "nb Dnp 10k", ""},
        {"R7       ", "DNPX", ""},
        {"R8       ", "nb", ""},
        {"R?9      ", "1k\xEA", "b"},
    };
    for (int i = 1; i <= parts.count; ++i) {
        SCOPED_TRACE(i);
        // The table counts from 1 and the expected array from 0.
        EXPECT_EQ(parts.part(i).name, expected[i - 1][0]);
        EXPECT_EQ(parts.part(i).value, expected[i - 1][1]);
        EXPECT_EQ(parts.part(i).package, expected[i - 1][2]);
    }
    EXPECT_EQ(asked, std::vector<std::string>{"R2       "}) << "only a fitted part without value is asked for";
    EXPECT_EQ(parts.exportLine, "Exported from x at y");
    // Only the euro sign in the name is lost. The Ohm sign in the same part's value has a DOS
    // character and raises no warning.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(cp437::toUtf8(warnings[0]), "Bauteil R?9: 1 Zeichen, die der DOS-Zeichensatz nicht hat, als ? gelesen");
}

// The table takes 1900 parts. With 1901 the last is dropped and the reading reports it; with
// exactly 1900 it does not. The second reading also shows that the table is filled afresh, since
// parts added to the 1900 already there would be cut again.
TEST_F(DesignReadingTest, CutsAfter1900PartsAndSaysSo) {
    DesignParts design;
    for (int n = 1; n <= 1901; ++n) design.parts.push_back({"R" + std::to_string(n), "1k", "", false});
    EXPECT_TRUE(take(design));
    EXPECT_EQ(program.parts.count, 1900);
    EXPECT_EQ(program.parts.part(1900).name, "R1900    ");
    design.parts.pop_back();
    EXPECT_FALSE(take(design));
}

// Each file name but the last two suggests another kind than the text holds, so the content has to
// win. A byte order mark and white space before the first '<' are passed over.
TEST(DesignKindTest, IsToldByTheContent) {
    EXPECT_EQ(designKindOf("(kicad_sch (version 1))", "a.csv"), DesignKind::Schematic);
    EXPECT_EQ(designKindOf("\xEF\xBB\xBF \n<?xml?><export/>", "a.kicad_sch"), DesignKind::Netlist);
    EXPECT_EQ(designKindOf("\"Refs\",\"Value\"", "a.xml"), DesignKind::BomCsv);
    EXPECT_EQ(designKindOf("", "a.csv"), DesignKind::BomCsv);
    // An opening bracket alone does not make a schematic. The text is refused with an exception
    // that carries the path, and reaching the next statement after the call means it was accepted.
    try {
        designKindOf("(export (version \"E\"))", "/p/a.net");
        ADD_FAILURE() << "KiCad's s-expression netlist read";
    } catch (const FileFailure& failure) {
        EXPECT_EQ(std::string(failure.what()), "in Klammern geschrieben, aber kein KiCad-Schaltplan (eine Netzliste bitte als XML ausgeben)");
        EXPECT_EQ(failure.path, "/p/a.net");
    }
}

// One part without a number is enough, even beside numbered ones. In the CSV, R? is the second
// reference within a quoted field, so the references must be split before they are checked.
TEST_F(DesignReadingTest, ADesignNotAnnotatedIsRefusedWhateverItsKind) {
    dir.write("n.xml", "<export><components><comp ref=\"R1\"/><comp ref=\"C?\"/></components></export>");
    dir.write("b.csv", "Ref,Value\nR1,1k\n\"R2,R?\",2k\n");
    for (const char* name : {"n.xml", "b.csv"}) {
        try {
            readSourceFile(program, {name, dir.file(name), "x"}, {nullptr, false}, warnings);
            ADD_FAILURE() << name;
        } catch (const FileFailure& failure) {
            EXPECT_EQ(failure.path, dir.file(name).string());
            EXPECT_THAT(std::string(failure.what()), ::testing::StartsWith("Der Entwurf ist nicht annotiert: Bauteil \""));
        }
    }
}

TEST_F(DesignReadingTest, TheExportLineNamesTheFileAndItsTime) {
    dir.write("b\u00F6ard.csv", "Ref,Value\nR1,1k\n");
    const std::filesystem::path file = dir.file("b\u00F6ard.csv");
    // The time has the form 04.06.2006 09:05:07: ten characters of date, a blank and eight of
    // time, 19 in all.
    const std::string time = modificationTime(file);
    ASSERT_EQ(time.size(), 19u);
    EXPECT_EQ(time[2], '.');
    EXPECT_EQ(time[10], ' ');
    // The name for display is in the DOS character set, where \x94 is the o umlaut, while the path
    // keeps the UTF-8 name on disk. The two must not be exchanged.
    const SourceChoice choice{"b\x94" "ard.csv", file, "b\x94" "ard"};
    readSourceFile(program, choice, {nullptr, false}, warnings);
    EXPECT_EQ(program.parts.exportLine, "Exported from b\x94" "ard.csv at " + time);
    EXPECT_EQ(program.parts.sourceName, "b\x94" "ard");

    // A netlist that names its schematic is listed under that name, without the directories of the
    // Windows path. The time is still that of the netlist file itself.
    dir.write("n.xml", "<export><design><source>C:\\p\\x.kicad_sch</source></design></export>");
    readSourceFile(program, {"n.xml", dir.file("n.xml"), "n"}, {nullptr, false}, warnings);
    EXPECT_EQ(program.parts.exportLine, "Exported from x.kicad_sch at " + modificationTime(dir.file("n.xml")));
}

}  // namespace
