/*
 * Compares the three printed lists, placement, order and Excel, with expected text built column by
 * column, and checks the progress window on the screen. Most tests set parts, articles and
 * settings, call run and read the finished lists; helper functions supply the page headers and the
 * totals block that the expected texts have in common. Two tests also drive the writer functions
 * directly on a ReportState, in the order header, group start, further names, group end, because
 * its line counter cannot be read from a list. The page break tests rest on that counter: it
 * stands at 6 after the header and grows by 2 with each group that fits one line.
 */
#include "bom/report_writer.h"

#include <gtest/gtest.h>

#include "bom/report_fixture.h"
#include "platform/codepage.h"

namespace {

// The placement and order lists are ruled 80 columns wide, the Excel list 127.
const std::string dashes80(80, '-');
const std::string dashes127(127, '-');
// A form feed is followed by a line end, so listLines returns it as an element of its own, "\f".
const std::string formFeed = "\f\r\n";
constexpr std::string_view header = "Platine Netzteil";
constexpr std::string_view exported = "Exported from netzteil.sch at 24.06.2006 14:30:05";

// Five lines, the second rule with a blank after its last dash. The blank line under the header is
// not part of it, because it belongs to the start of a group and is missing when a page opens with
// a continuation line. The conversion to std::string is spelled out because operator+ for strings
// is a template and does not apply a conversion by itself; it adds the line end that .text leaves
// out.
std::string placementHeader(int page, std::string_view reportHeader = header) {
    return dashes80 + "\r\n" + ListLine().at(8, reportHeader).operator std::string() +
           ListLine().at(8, "Info -> ").at(16, exported).operator std::string() + dashes80 + " \r\n" +
           std::string(ListLine()
                           .at(8, "Bauteilname")
                           .at(23, "*** Seite  " + std::to_string(page) + "  ***")
                           .at(45, windows1252("Gehäuse"))
                           .at(55, "Art.Nr.")
                           .at(65, "Wert")
                           .at(74, "Menge"));
}

// Unlike the placement header this one ends with its own blank line, so it is six lines long and
// the first order entry is at index 6. The page number stands in the second rule, not in the line
// of titles.
std::string orderHeader(int page, std::string_view reportHeader = header) {
    return dashes80 + "\r\n" + ListLine().at(8, reportHeader).operator std::string() +
           ListLine().at(8, "Info -> ").at(16, exported).operator std::string() +
           std::string(ListLine().at(1, std::string(65, '-')).at(68, "Seite  " + std::to_string(page)).at(78, "---")) +
           std::string(ListLine()
                           .at(8, "Menge")
                           .at(14, "Art.Nr.")
                           .at(24, "Wert")
                           .at(34, "Bezeichnung")
                           .at(46, "Lief.  Nr.")
                           .at(65, "E-Preis  M-Preis")) +
           "\r\n";
}

// Five lines without a page number, so the header of a later page is the same text as that of the
// first.
std::string excelHeader() {
    return dashes127 + "\r\n" + ListLine().at(8, header).operator std::string() +
           ListLine().at(8, "Info -> ").at(16, exported).operator std::string() + dashes127 + "\r\n" +
           std::string(ListLine()
                           .at(8, "Bauteile")
                           .at(50, windows1252("Gehäuse"))
                           .at(65, "Wert")
                           .at(77, "Me")
                           .at(82, "Art.Nr.")
                           .at(95, "Lieferant")
                           .at(112, "Lief.Best.Nr."));
}

// The eight closing lines of the order list. The amounts come in already padded: eight characters
// from column 73, and nine from column 72 for the sum, so they all end at column 80.
std::string totals(std::string_view perBoard, std::string_view total, std::string_view assemblyPerBoard,
                   std::string_view assemblyTotal, std::string_view sum) {
    return std::string(ListLine().at(41, std::string(40, '-'))) +
           std::string(ListLine().at(41, windows1252("Materialpreis je Stück:         ")).at(73, perBoard)) +
           std::string(ListLine().at(41, "Materialpreis Gesamt  :         ").at(73, total)) +
           std::string(ListLine().at(67, std::string(14, '-'))) +
           std::string(ListLine().at(41, windows1252("Bestückungskosten je Stück:     ")).at(73, assemblyPerBoard)) +
           std::string(ListLine().at(41, windows1252("Bestückungskosten Gesamt  :     ")).at(73, assemblyTotal)) +
           std::string(ListLine().at(67, std::string(14, '='))) +
           std::string(ListLine().at(53, "Gesamt:").at(72, sum));
}

using ReportWriterTest = ReportTest;

// A matched group, an unmatched one, one without a value, one not to be
// fitted, with three boards: every line of the three lists.
TEST_F(ReportWriterTest, ListsOfMatchedUnmatchedEmptyAndNotFittedGroups) {
    // IC1 and IC2 form one group although R1 stands between them, and the group keeps the place of
    // its first part. JP1 has an article but is not fitted, so it is listed with quantity 0.
    parts({{"IC1", "NE555", "DIL08"},
           {"R1", "10k", "0207/10"},
           {"IC2", "NE555", "DIL08"},
           {"X1", "", "PAD"},
           {"JP1", "nb", "JP2"}});
    // The article texts are given in the DOS code page while the lists are expected in
    // Windows-1252, so the description Brücke in the order list also checks the conversion.
    articles({testArticle("NE555-D", "DIL08", "NE555", "Timer im DIL-Gehäuse"_dos, "Reichelt", "NE 555 DIP", 0.25f,
                          0.1f),
              testArticle("JMP", "JP2", "nb", "Brücke"_dos, "Conrad", "JP-2", 1.5f, 0.5f)});
    run("3");

    // Each group brings its own blank line in front, and the form feed follows the last group
    // directly.
    const std::string expectedPlacement =
        placementHeader(1) + "\r\n" +
        std::string(ListLine().at(8, "IC1 IC2 ").at(45, "DIL08").at(55, "NE555-D").at(65, "NE555").at(76, "  2")) +
        "\r\n" + std::string(ListLine().at(8, "R1 ").at(45, "0207/10").at(65, "10k").at(76, "  1")) + "\r\n" +
        std::string(ListLine().at(8, "X1 ").at(45, "PAD").at(76, "  1")) + "\r\n" +
        std::string(ListLine().at(8, "JP1 ").at(45, "------").at(55, "JMP").at(65, "nb").at(76, "  0")) + formFeed;
    EXPECT_EQ(placement(), expectedPlacement);

    // Each entry takes two lines: with an article the second holds the assembly cost, without one
    // it is blank. For IC1 and IC2 the quantity is 2 x 3 = 6, the material 2 x 0.25 = 0.50 and the
    // assembly 2 x 0.10 = 0.20. Times three boards that makes 1.50 and 0.60, together 2.10. Groups
    // without an article and the one with quantity 0 add nothing.
    const std::string expectedOrder =
        orderHeader(1) +
        std::string(ListLine()
                        .at(2, "    6")
                        .at(8, "  2")
                        .at(14, "NE555-D")
                        .at(24, "NE555")
                        .at(34, "Timer im D")
                        .at(46, "Reich")
                        .at(53, "NE 555 DIP   ")
                        .at(66, "  0.25")
                        .at(74, "   0.50")) +
        std::string(ListLine().at(46, windows1252("Bestückungsk.")).at(66, "  0.10").at(72, "  ").at(74, "   0.20")) +
        std::string(ListLine().at(2, "    3").at(8, "  1").at(14, "0207/10").at(24, "10k")) + "\r\n" +
        std::string(ListLine().at(2, "    3").at(8, "  1").at(14, "PAD").at(24, "")) + "\r\n" +
        std::string(ListLine()
                        .at(2, "    0")
                        .at(8, "  0")
                        .at(14, "JMP")
                        .at(24, "nb")
                        .at(34, windows1252("Brücke     "))
                        .at(46, "Conra")
                        .at(53, "JP-2         ")
                        .at(66, "  1.50")
                        .at(74, "   0.00")) +
        std::string(ListLine().at(46, windows1252("Bestückungsk.")).at(66, "  0.50").at(72, "  ").at(74, "   0.00")) +
        totals("    0.50", "    1.50", "    0.20", "    0.60", "     2.10") + formFeed;
    EXPECT_EQ(order(), expectedOrder);

    // Here the supplier appears in full, where the order list cuts it to five characters. The list
    // ends with its last group and has no closing form feed.
    const std::string expectedExcel =
        excelHeader() + "\r\n" +
        std::string(ListLine()
                        .at(8, "IC1 IC2 ")
                        .at(50, "DIL08")
                        .at(65, "NE555")
                        .at(76, "  2")
                        .at(84, "NE555-D")
                        .at(95, "Reichelt       ")
                        .at(112, "NE 555 DIP     ")) +
        "\r\n" + std::string(ListLine().at(8, "R1 ").at(50, "0207/10").at(65, "10k").at(76, "  1").at(84, "")) +
        "\r\n" + std::string(ListLine().at(8, "X1 ").at(50, "PAD").at(76, "  1").at(84, "")) + "\r\n" +
        std::string(ListLine()
                        .at(8, "JP1 ")
                        .at(50, "------")
                        .at(65, "nb")
                        .at(76, "  0")
                        .at(84, "JMP")
                        .at(95, "Conrad         ")
                        .at(112, "JP-2           "));
    EXPECT_EQ(excel(), expectedExcel);
}

TEST_F(ReportWriterTest, OneBoardLeavesTheTotalQuantityColumnEmpty) {
    parts({{"IC1", "NE555", "DIL08"}, {"R1", "10k", "0207/10"}});
    articles({testArticle("NE555-D", "DIL08", "NE555", "Timer", "Reichelt", "NE 555 DIP", 0.25f, 0.1f)});
    run("1");
    const std::vector<std::string> lines = listLines(order());
    // Stops the test before the fixed indexes below, up to 9, could read past the end of a short
    // list.
    ASSERT_GE(lines.size(), 10u);
    // Columns 2 to 6, where the total quantity would stand, stay blank; the 1 in column 10 is the
    // quantity per board.
    EXPECT_EQ(lines[6].substr(0, 13), "         1   ");
    // The conversion to std::string ends with a line break that the split lines lack, so it is cut
    // off again: "10k" from column 24 ends at character 26.
    EXPECT_EQ(lines[8], std::string(ListLine().at(8, "  1").at(14, "0207/10").at(24, "10k")).substr(0, 26));
    EXPECT_EQ(lines[9], "");
    EXPECT_NE(order().find(std::string(ListLine().at(53, "Gesamt:").at(72, "     0.35"))), std::string::npos);
}

TEST_F(ReportWriterTest, NoPartsGiveHeadersFormFeedsAndZeroTotals) {
    // With no group at all the blank line before the first group is missing too, so the form feed
    // comes straight after the placement header.
    parts({});
    run("");
    EXPECT_EQ(placement(), placementHeader(1) + formFeed);
    EXPECT_EQ(order(), orderHeader(1) + totals("    0.00", "    0.00", "    0.00", "    0.00", "     0.00") + formFeed);
    EXPECT_EQ(excel(), excelHeader());
}

TEST_F(ReportWriterTest, EmptyReportHeader) {
    program.settings.reportHeader = "";
    parts({});
    run("");
    EXPECT_EQ(listLines(placement())[1], "       ");
    EXPECT_EQ(listLines(order())[1], "       ");
    // An empty report header still takes a line of seven blanks in the other two lists. In the
    // Excel list that line is dropped, so the Info line moves up to index 1 and the second rule to
    // index 2.
    EXPECT_EQ(listLines(excel())[1], "       Info -> " + std::string(exported));
    EXPECT_EQ(listLines(excel())[2], dashes127);
}

TEST_F(ReportWriterTest, ReportHeaderIsCutTo70Characters) {
    // 71 characters: the b is the seventieth and stays, the c is dropped.
    program.settings.reportHeader = std::string(69, 'a') + "bc";
    parts({});
    run("");
    const std::string cut = "       " + std::string(69, 'a') + "b";
    EXPECT_EQ(listLines(placement())[1], cut);
    EXPECT_EQ(listLines(order())[1], cut);
    EXPECT_EQ(listLines(excel())[1], cut);
}

// R10 ... R21: nine names fill columns 8 to 43, the tenth opens a
// continuation line that also takes the package, value and quantity.
TEST_F(ReportWriterTest, TwelveNamesWrapOntoACountedContinuationLine) {
    std::initializer_list<TestPart> twelve = {
        {"R10", "1k", "0805"}, {"R11", "1k", "0805"}, {"R12", "1k", "0805"}, {"R13", "1k", "0805"},
        {"R14", "1k", "0805"}, {"R15", "1k", "0805"}, {"R16", "1k", "0805"}, {"R17", "1k", "0805"},
        {"R18", "1k", "0805"}, {"R19", "1k", "0805"}, {"R20", "1k", "0805"}, {"R21", "1k", "0805"}};
    parts(twelve);
    // Each name takes four columns with its blank, so nine names reach from column 8 to column 43.
    // The next free column is then 44, past the limit of 40 up to which a line still accepts a
    // name.
    const std::string names = "       R10 R11 R12 R13 R14 R15 R16 R17 R18 ";
    const std::string continuation =
        ListLine().at(8, "R19 R20 R21 ").at(45, "0805").at(65, "1k").at(76, " 12").text;
    run("");
    const std::vector<std::string> lines = listLines(placement());
    EXPECT_EQ(lines[6], names);
    EXPECT_EQ(lines[7], continuation);
    EXPECT_EQ(lines[8], "\f");

    const std::vector<std::string> excelLines = listLines(excel());
    EXPECT_EQ(excelLines[6], names);
    EXPECT_EQ(excelLines[7], ListLine().at(8, "R19 R20 R21 ").at(50, "0805").at(65, "1k").at(76, " 12").at(84, "").text);

    // The counter stands at 6 after the header. The group start makes it 7, the continuation line
    // opened by R19 makes it 8 and the group end 9, so a wrapped group counts three lines where a
    // plain one counts two.
    ReportState state(program.console, {"", "", 60});
    writePlacementHeader(state);
    startGroupLine(state, program.parts.part(1));
    for (int i = 2; i <= 12; ++i) appendGroupName(state, program.parts.part(i));
    EXPECT_EQ(state.placementLine, 8);
    finishGroupLine(state, program.parts.part(1), 12, {});
    EXPECT_EQ(state.placementLine, 9);
}

// A 9-character name started at column 40 runs past column 44: the package
// goes to a new line of the placement list, which is not counted; the Excel
// list and the progress window keep the group on one line.
TEST_F(ReportWriterTest, LongLastNamePushesThePackageOntoAnUncountedLine) {
    parts({{"R10", "1k", "0805"}, {"R11", "1k", "0805"}, {"R12", "1k", "0805"}, {"R13", "1k", "0805"},
           {"R14", "1k", "0805"}, {"R15", "1k", "0805"}, {"R16", "1k", "0805"}, {"R17", "1k", "0805"},
           {"RESISTOR9", "1k", "0805"}});
    // Eight short names end at column 39, so RESISTOR9 may still start at column 40. With its
    // blank it runs to column 49, past the package column 45 of the placement list but just short
    // of column 50, where the Excel list puts the package.
    const std::string names = "       R10 R11 R12 R13 R14 R15 R16 R17 RESISTOR9 ";
    run("", [&] { EXPECT_EQ(line(12), ListLine().at(1, names).at(55, "0805").at(65, "1k").at(76, "  9").text); });
    const std::vector<std::string> lines = listLines(placement());
    EXPECT_EQ(lines[6], names);
    EXPECT_EQ(lines[7], ListLine().at(45, "0805").at(65, "1k").at(76, "  9").text);
    EXPECT_EQ(lines[8], "\f");
    EXPECT_EQ(listLines(excel())[6], ListLine().at(1, names).at(50, "0805").at(65, "1k").at(76, "  9").at(84, "").text);

    ReportState state(program.console, {"", "", 60});
    writePlacementHeader(state);
    startGroupLine(state, program.parts.part(1));
    for (int i = 2; i <= 9; ++i) appendGroupName(state, program.parts.part(i));
    // The counter goes from 6 to 7 at the group start and to 8 at its end, as for a group on one
    // line, although the list itself has one line more.
    finishGroupLine(state, program.parts.part(1), 9, {});
    EXPECT_EQ(state.placementLine, 8);
}

// One table per list of the cuts, columns and rules a list line stands on;
// each case is a whole run, and its group lines are compared whole.
struct ColumnCase {
    const char* what;
    std::vector<TestPart> parts;
    std::vector<ArticleRecord> articles;
    std::string factor;
    std::vector<std::string> lines;  // the list's lines after its header
};

// Runs one table row as a complete report, so that the cases of a table can follow one another in
// one test without seeing each other's articles or order factor.
struct ListColumnsTest : ReportTest {
    void runCase(const ColumnCase& c) {
        program.orderFactor = 0;  // as every reading of a part list leaves it
        parts(c.parts);
        // Empties the article file first, so that a case with no articles does not match those of
        // the case before it.
        dir.write("StArti32.txt", "");
        articles(c.articles);
        run(c.factor);
    }
    // The start is limited to the number of lines, so a list shorter than its header gives an
    // empty result and a readable mismatch rather than an iterator past the end.
    static std::vector<std::string> after(const std::string& list, std::size_t headerLines) {
        const std::vector<std::string> lines = listLines(list);
        return {lines.begin() + static_cast<std::ptrdiff_t>(std::min(headerLines, lines.size())), lines.end()};
    }
};

// Same value and package for all, so the names form a single group and only their lengths decide
// where the line wraps.
std::vector<TestPart> sameKey(std::initializer_list<const char*> names) {
    std::vector<TestPart> list;
    for (const char* name : names) list.push_back({name, "1k", "0805"});
    return list;
}

// A 13-character article number: 10 of it in the placement list, 9 in the
// order list, all of it in the Excel list.
const ArticleRecord longArticle =
    testArticle("ABCDEFGHIJKLM", "PACKAGE1234", "123456789012", "Beschreibung", "Lieferant", "BESTELL-123456", 0.01f, 0.14f);

TEST_F(ListColumnsTest, PlacementList) {
    // The two wrapping cases differ by one character. Six names of four letters take columns 8 to
    // 37; "BB " then brings the next free column to 41 and CC wraps, while "B " brings it to 40
    // and CC still fits, so that D is the one to wrap.
    const ColumnCase cases[] = {
        {"package cut to 10, article number to 10, value to 11",
         {{"R1", "123456789012", "PACKAGE1234"}},
         {longArticle},
         "",
         {"", ListLine().at(8, "R1 ").at(45, "PACKAGE123").at(55, "ABCDEFGHIJ").at(65, "12345678901").at(76, "  1").text,
          "\f"}},
        {"names wrap once the line has reached column 41",
         sameKey({"AAA1", "AAA2", "AAA3", "AAA4", "AAA5", "AAA6", "BB", "CC"}),
         {},
         "",
         {"", "       AAA1 AAA2 AAA3 AAA4 AAA5 AAA6 BB ",
          ListLine().at(8, "CC ").at(45, "0805").at(65, "1k").at(76, "  8").text, "\f"}},
        {"a line at column 40 takes one more name",
         sameKey({"AAA1", "AAA2", "AAA3", "AAA4", "AAA5", "AAA6", "B", "CC", "D"}),
         {},
         "",
         {"", "       AAA1 AAA2 AAA3 AAA4 AAA5 AAA6 B CC ",
          ListLine().at(8, "D ").at(45, "0805").at(65, "1k").at(76, "  9").text, "\f"}},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.what);
        runCase(c);
        // Only the five header lines are removed, so each expected list begins with the blank line
        // of the first group.
        EXPECT_EQ(after(placement(), 5), c.lines);
    }
}

TEST_F(ListColumnsTest, OrderList) {
    // Quantity 1 at 0.14 each; the order factor does not enter this line, only the total lines
    // further down.
    const std::string assemblyLine =
        ListLine().at(46, windows1252("Bestückungsk.")).at(66, "  0.14").at(72, "  ").at(74, "   0.14").text;
    const ColumnCase cases[] = {
        // A factor between 1 and 1.5 shows the total quantity; the grand
        // total is (material + assembly) x factor: 0.15 x 1.3 gives 0.20,
        // where 0.01 x 1.3 + 0.14 x 1.3 would give 0.19.
        {"article number cut to 9, value to 9, description to 10, supplier to 5, order number to 13",
         {{"R1", "123456789012", "PACKAGE1234"}},
         {longArticle},
         "1.3",
         {ListLine()
              .at(2, "    1")
              .at(8, "  1")
              .at(14, "ABCDEFGHI")
              .at(24, "123456789")
              .at(34, "Beschreibu")
              .at(46, "Liefe")
              .at(53, "BESTELL-12345")
              .at(66, "  0.01")
              .at(74, "   0.01")
              .text,
          assemblyLine, ListLine().at(41, std::string(40, '-')).text,
          ListLine().at(41, windows1252("Materialpreis je Stück:         ")).at(73, "    0.01").text,
          ListLine().at(41, "Materialpreis Gesamt  :         ").at(73, "    0.01").text,
          ListLine().at(67, std::string(14, '-')).text,
          ListLine().at(41, windows1252("Bestückungskosten je Stück:     ")).at(73, "    0.14").text,
          ListLine().at(41, windows1252("Bestückungskosten Gesamt  :     ")).at(73, "    0.18").text,
          ListLine().at(67, std::string(14, '=')).text, ListLine().at(53, "Gesamt:").at(72, "     0.20").text, "\f"}},
        {"without an article the package stands in the article number's place, cut to 9",
         {{"R1", "1234567890", "PACKAGE-12345"}},
         {},
         "1",
         {ListLine().at(8, "  1").at(14, "PACKAGE-1").at(24, "123456789").text, ""}},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.what);
        runCase(c);
        std::vector<std::string> lines = after(order(), 6);
        // A case may list just the first lines it cares about, as the second one does without the
        // totals. A list that is too short is not filled up, so missing lines still fail.
        if (lines.size() > c.lines.size()) lines.resize(c.lines.size());
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(ListColumnsTest, ExcelList) {
    // A 13-character number from column 84 ends at column 96, past column 95 where the supplier
    // starts, hence the extra line. The package cut to 15 fills columns 50 to 64 and touches the
    // value at 65.
    const ColumnCase cases[] = {
        // The article number is never cut: a long one pushes the supplier
        // onto a line of its own.
        {"package cut to 15, value to 11, the article number whole",
         {{"R1", "123456789012", "PACKAGE1234"}, {"R2", "1k", "PACKAGE-ABCDEFGH"}},
         {longArticle},
         "",
         {"",
          ListLine()
              .at(8, "R1 ")
              .at(50, "PACKAGE1234")
              .at(65, "12345678901")
              .at(76, "  1")
              .at(84, "ABCDEFGHIJKLM")
              .text,
          ListLine().at(95, "Lieferant      ").at(112, "BESTELL-123456 ").text,
          "", ListLine().at(8, "R2 ").at(50, "PACKAGE-ABCDEFG").at(65, "1k").at(76, "  1").at(84, "").text}},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.what);
        runCase(c);
        EXPECT_EQ(after(excel(), 5), c.lines);
    }
}

// Returns indexes counted from 0, which equal the number of lines in front of each form feed.
std::vector<std::size_t> formFeedLines(const std::string& list) {
    std::vector<std::size_t> found;
    const std::vector<std::string> lines = listLines(list);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == "\f") found.push_back(i);
    return found;
}

// Thirteen single parts with 30 lines a page: the twelfth group's end
// brings the placement counter to 30 without a break, the thirteenth
// group's start breaks both the placement and the Excel list, and the order
// list breaks before the thirteenth entry.
TEST_F(ReportWriterTest, PageBreaksAtGroupStartsAndBeforeOrderEntries) {
    program.settings.linesPerPage = 30;
    std::vector<TestPart> list;
    // Each part gets a value of its own, so thirteen parts make thirteen groups.
    for (int i = 1; i <= 13; ++i) list.push_back({"R" + std::to_string(i), std::to_string(i) + "k", "0805"});
    parts(list);
    run("");

    const std::string group13 = ListLine().at(8, "R13 ").at(45, "0805").at(65, "13k").at(76, "  1");
    const std::string group12 = ListLine().at(8, "R12 ").at(45, "0805").at(65, "12k").at(76, "  1");
    const std::string expectedTail = group12 + formFeed + placementHeader(2) + "\r\n" + group13 + formFeed;
    const std::string list1 = placement();
    ASSERT_GE(list1.size(), expectedTail.size());
    EXPECT_EQ(list1.substr(list1.size() - expectedTail.size()), expectedTail);
    // Five header lines and twelve groups of two lines fill indexes 0 to 28, so the first form
    // feed is at 29. Page 2 adds five header lines, a blank and the group, which puts the closing
    // one at 37.
    EXPECT_EQ(formFeedLines(list1), (std::vector<std::size_t>{29, 37}));

    const std::vector<std::string> excelLines = listLines(excel());
    // The Excel list breaks at the same place as the placement list, but has only this one form
    // feed because none closes it.
    EXPECT_EQ(formFeedLines(excel()), (std::vector<std::size_t>{29}));
    EXPECT_EQ(excelLines[30], dashes127);
    EXPECT_EQ(excelLines[36].substr(0, 11), "       R13 ");

    const std::string orderText = order();
    const std::string entry13 = std::string(ListLine().at(8, "  1").at(14, "0805").at(24, "13k")) + "\r\n";
    const std::string orderTail = formFeed + orderHeader(2) + entry13;
    EXPECT_NE(orderText.find(orderTail), std::string::npos);
    // Six header lines and twelve entries of two lines make 30 lines before the break, one more
    // than in the placement list because of the blank line in the order header.
    EXPECT_EQ(formFeedLines(orderText).front(), 30u);
}

// Eleven single parts bring the placement counter to 28; the twelve names
// of the next group start at 29 and their continuation line reaches 30: the
// break comes inside the group, the continuation names open page 2.
TEST_F(ReportWriterTest, ContinuationLineBreaksThePageInsideTheGroup) {
    program.settings.linesPerPage = 30;
    std::vector<TestPart> list;
    for (int i = 1; i <= 11; ++i) list.push_back({"R" + std::to_string(i), std::to_string(i) + "k", "0805"});
    for (int i = 10; i <= 21; ++i) list.push_back({"C" + std::to_string(i), "100n", "0805"});
    parts(list);
    run("");

    // No blank line stands between the new header and the continuation names, since only the start
    // of a group writes one.
    const std::string expectedTail = "       C10 C11 C12 C13 C14 C15 C16 C17 C18 \r\n" + formFeed + placementHeader(2) +
                                     std::string(ListLine().at(8, "C19 C20 C21 ").at(45, "0805").at(65, "100n").at(76, " 12")) +
                                     formFeed;
    const std::string list1 = placement();
    EXPECT_EQ(list1.substr(list1.size() - expectedTail.size()), expectedTail);
    const std::vector<std::string> excelLines = listLines(excel());
    // Counted from the end: the form feed, five header lines and the continuation line are the
    // last seven.
    EXPECT_EQ(excelLines[excelLines.size() - 7], "\f");
    EXPECT_EQ(excelLines.back().substr(0, 19), "       C19 C20 C21 ");
    // Twelve entries fill the page to exactly 30 lines and no thirteenth asks for a new one. The
    // eight lines of totals follow on the same page, indexes 30 to 37, without a break of their
    // own.
    EXPECT_EQ(formFeedLines(order()), (std::vector<std::size_t>{38}));  // only the closing one
}

// The window between the dashed rows holds the last mirrored lines; what the
// reader left on rows 1 to 7 stays.
TEST_F(ReportWriterTest, ProgressWindowScrollsBetweenTheDashedRows) {
    program.console.moveTo(2, 7);
    program.console.write("Quellendatei: NETZ.txt");
    std::vector<TestPart> list;
    for (int i = 1; i <= 10; ++i) list.push_back({"R" + std::to_string(i), std::to_string(i) + "k", "0805"});
    parts(list);
    // Queued before the run, this check sees the screen while the question for the order factor is
    // open, before any group has been mirrored.
    terminal.check([&] {
        EXPECT_EQ(line(2), "      Quellendatei: NETZ.txt");
        EXPECT_EQ(line(8), dashes80);
        EXPECT_EQ(line(9), "");
        EXPECT_EQ(line(10), "      Bestell-Faktor ?");
        EXPECT_EQ(line(23), dashes80);
    });
    run("", [&] {
        EXPECT_EQ(line(2), "      Quellendatei: NETZ.txt");
        EXPECT_EQ(line(8), dashes80);
        // Each group takes its line and a blank one, so rows 9 to 22 hold seven groups. Row 9
        // shows group 4 and row 21 group 10; the first three have scrolled out.
        for (int row = 9; row <= 21; row += 2) {
            const int group = (row - 9) / 2 + 4;
            EXPECT_EQ(line(row), ListLine()
                                     .at(8, "R" + std::to_string(group) + " ")
                                     .at(55, "0805")
                                     .at(65, std::to_string(group) + "k")
                                     .at(76, "  1")
                                     .text)
                << row;
            EXPECT_EQ(line(row + 1), "") << row + 1;
        }
        // 4 dashes, 25 characters of text and 51 dashes keep the row at 80 columns.
        EXPECT_EQ(line(23), "----" + std::string("  Stückliste erstellt !  "_dos) + std::string(51, '-'));
    });
    // Without this a script that was never played to its end, and with it the check above, could
    // go unnoticed.
    EXPECT_TRUE(terminal.scriptDone());
}

}  // namespace
