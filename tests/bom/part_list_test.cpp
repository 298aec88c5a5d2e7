/*
 * Checks how an exported part list becomes the program's part table, and what the screen shows on
 * the way. Two tests call the column finder and the character conversion directly; the others
 * write a list into the temporary directory and run readPartList against a scripted terminal. Keys
 * and screen checks are queued in the order in which the reading will reach them, so a check
 * stands before the key that answers the screen it looks at. Results are then read from the
 * program's part table and console.
 */
#include "bom/part_list.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "support/eagle_export.h"
#include "support/program_fixture.h"

namespace {

TEST(PartListColumns, FollowTheHeaderLine) {
    struct Case {
        std::string_view header;
        PartListColumns expected;
    };
    // Columns count from 1. The name width is the value column less 1; the other widths run to the
    // next column less one blank. In the first case the value has 25 - 10 - 1 = 14 and the package
    // 54 - 41 - 1 = 12. In the third the package stands before the value, so the value width is 6
    // - 14 - 1 = -9.
    const Case cases[] = {
        {schematicHeader, {10, 25, 41, 54, 9, 14, 12}},
        // A board has no Device column: the value runs up to the package.
        {boardHeader, {10, 0, 25, 38, 9, 14, 12}},
        // Only the first occurrence counts; a missing heading gives 0 and a
        // width that cannot be cut.
        {"Part Package Value Package Library", {14, 0, 6, 28, 13, -9, 21}},
        {"Part     Device  Package Library", {0, 10, 18, 26, -1, 9, 7}},
    };
    for (const Case& c : cases) {
        const PartListColumns got = findColumns(c.header);
        SCOPED_TRACE(c.header);
        EXPECT_EQ(got.valueColumn, c.expected.valueColumn);
        EXPECT_EQ(got.deviceColumn, c.expected.deviceColumn);
        EXPECT_EQ(got.packageColumn, c.expected.packageColumn);
        EXPECT_EQ(got.libraryColumn, c.expected.libraryColumn);
        EXPECT_EQ(got.nameWidth, c.expected.nameWidth);
        EXPECT_EQ(got.valueWidth, c.expected.valueWidth);
        EXPECT_EQ(got.packageWidth, c.expected.packageWidth);
    }
}

TEST(AnsiToOem, CutsAtTheFirstAtTrimsAndMapsTheTable) {
    // Inputs are Windows-1252 bytes and results are DOS bytes. Some literals are split because a
    // hex escape swallows every hex digit after it: the letter e behind \xDF would otherwise join
    // the escape.
    const std::pair<std::string, std::string> cases[] = {
        {"  4,7\xB5  ", "4,7\xE6"},
        {"\xE4\xF6\xFC\xC4\xD6\xDC\xB0", "\x84\x94\x81\x8E\x99\x9A\xA7"},
        {"Stra\xDF" "e \xE9", "Stra\xE1" "e \x82"},  // every character both code pages have
        {"100n@X", "100n"},
        {"@1", ""},
        {"a@b@c", "a"},
        {"   ", ""},
        // Blanks in front of the '@' go too: the value is stored without
        // blanks at its ends, so it matches the article "100n".
        {" 100n @X", "100n"},
        {"100n  @X", "100n"},
        {"  @X", ""},
        {"a b@c", "a b"},
    };
    for (const auto& [input, expected] : cases) {
        // The conversion works in place, so it gets a copy and the input stays intact for the
        // failure text.
        std::string text = input;
        ansiToOem(text);
        EXPECT_EQ(text, expected) << input;
    }
}

struct PartListTest : ProgramTest {
    // The path is in capitals while writeList uses a lower-case directory, so these tests also
    // rely on the reader finding files regardless of letter case.
    PartListTest() { program.settings.sourcePath = "EAGLE/"; }

    void writeList(std::string_view name, std::string_view bytes) { dir.write("eagle/" + std::string(name), bytes); }

    // Types keys and reads; the script must hold exactly the keys the reading asks for.
    bool read(std::string_view keys) {
        // The keys go behind whatever the test has queued already, so a test with screen checks
        // passes just its last keys here.
        terminal.type(keys);
        const bool result = readPartList(program);
        EXPECT_TRUE(terminal.scriptDone()) << "keys left over";
        return result;
    }

    const PartEntry& part(int number) const { return program.parts.part(number); }
    std::string console(int row) const { return screenLine(program.console.frame(), row); }
};

TEST_F(PartListTest, ReadsABoardExportWithoutDeviceColumn) {
    writeList("board.txt", eagleExport(boardHeader, {boardLine("C1", "100n", "C050-030X075"),
                                                     boardLine("R12", "4,7k", "0207/10")}));
    ASSERT_TRUE(read("board\r"));
    EXPECT_EQ(program.parts.count, 2);
    EXPECT_EQ(program.parts.sourceName, "board");
    EXPECT_EQ(program.parts.exportLine, "Exported from board.brd at 24.06.2006 14:30:05");
    EXPECT_EQ(part(1).name, "C1       ");
    EXPECT_EQ(part(1).value, "100n");
    EXPECT_EQ(part(1).package, "C050-030X075");
    EXPECT_EQ(part(2).name, "R12      ");
    EXPECT_EQ(part(2).value, "4,7k");
    EXPECT_EQ(part(2).package, "0207/10");
    EXPECT_EQ(part(2).handled, 0);
    EXPECT_EQ(program.orderFactor, 0);
}

TEST_F(PartListTest, ExportLineMayBeTheFirstLineAndKeepsNoTrailingBlanks) {
    writeList("first.txt", "Exported from a.sch   \r\n" + std::string(schematicHeader) +
                               "\r\n\r\nR1       10k            R-EU_0204/5     0204/5       rcl        1\r\n");
    // A factor left from an earlier list; reading a new one must set it back to 0.
    program.orderFactor = 3;
    ASSERT_TRUE(read("first\r"));
    EXPECT_EQ(program.parts.exportLine, "Exported from a.sch");
    EXPECT_EQ(program.parts.count, 1);
    EXPECT_EQ(part(1).value, "10k");
    EXPECT_EQ(part(1).package, "0204/5");
    EXPECT_EQ(program.orderFactor, 0);
}

// Value at 10 and Device at 25: the value is positions 10 to 23, never 24;
// the blank in front of the next column is never part of a field either.
// A name longer than 9 characters keeps its first 9.
// "Exported" and "Part" count only with the blank behind them: lines that
// merely begin with the words are skipped.
TEST_F(PartListTest, ExportLineAndHeaderBeginWithTheirWordAndABlank) {
    writeList("decoys.txt", "Exportedness\r\nExported from decoys.brd\r\nPartial copy\r\nPart\tValue\r\n" +
                                std::string(boardHeader) + "\r\n\r\n" + boardLine("R1", "1k", "0805") + "\r\n");
    ASSERT_TRUE(read("decoys\r"));
    EXPECT_EQ(program.parts.exportLine, "Exported from decoys.brd");
    ASSERT_EQ(program.parts.count, 1);
    EXPECT_EQ(part(1).value, "1k");
    EXPECT_EQ(part(1).package, "0805");
}

TEST_F(PartListTest, CutsTheColumnsAtTheirWidths) {
    // Package at 35 and Library at 43 give a width of 7, so the X at position 42 falls away just
    // as the e at 24 does.
    writeList("cuts.txt", "Exported x\r\n"
                          "Part     Value          Device    Package Library\r\n"
                          "\r\n"
                          "R1       0123456789abcdeDEVICE    PKG1234XLIB\r\n");
    ASSERT_TRUE(read("cuts\r"));
    EXPECT_EQ(part(1).name, "R1       ");
    EXPECT_EQ(part(1).value, "0123456789abcd");
    EXPECT_EQ(part(1).package, "PKG1234");

    // Value at 15 makes the name column 14 wide, yet the stored name stops at 9 characters.
    writeList("longname.txt", "Exported x\r\n"
                              "Part          Value          Package Library\r\n"
                              "\r\n"
                              "ABCDEFGHIJKL  10k            0204/5  rcl\r\n");
    ASSERT_TRUE(read("longname\r"));
    EXPECT_EQ(part(1).name, "ABCDEFGHI");
    EXPECT_EQ(part(1).value, "10k");
}

TEST_F(PartListTest, ValueAndPackageComeFromWindowsCharactersWithoutQuestion) {
    writeList("conv.txt", eagleExport(boardHeader, {boardLine("C1", "4,7\xB5", "E2,5-5"),
                                                    boardLine("C2", "100n @X", "C0805 @2"),
                                                    boardLine("C3", "@1", "gr\xFCn"),
                                                    boardLine("TH1", "85\xB0", "\xC4\xD6\xDC")}));
    ASSERT_TRUE(read("conv\r"));  // no key for a question: none may come
    EXPECT_EQ(part(1).value, "4,7\xE6");
    EXPECT_EQ(part(2).value, "100n");
    EXPECT_EQ(part(2).package, "C0805");
    // The column holds "@1" and becomes empty only through the conversion. That does not count as
    // a missing value, so no question comes.
    EXPECT_EQ(part(3).value, "");
    EXPECT_EQ(part(3).package, "gr\x81n");
    EXPECT_EQ(part(4).value, "85\xA7");
    EXPECT_EQ(part(4).package, "\x8E\x99\x9A");
}

TEST_F(PartListTest, AsksForMissingValuesAtRowsFourAndFive) {
    // Three lines lack a value: one that ends after its name, a wholly empty one, and one with a
    // package but no value. The empty line counts as a part as well, which is why four parts are
    // expected.
    writeList("missing.txt", eagleExport(boardHeader, {boardLine("R1", "1k", "0204/5"), "R7", "",
                                                       boardLine("R9", "", "0207/10")}));
    terminal.type("missing\r");
    // Runs inside the later read call, once the script gets here, so it sees the first question
    // still unanswered.
    terminal.check([&] {
        EXPECT_EQ(line(4), "      Bauteil R7        ohne Value !");
        EXPECT_EQ(line(5), "      Value eingeben ?");
        EXPECT_EQ(terminal.lastCursor().row, 5);
        EXPECT_EQ(terminal.lastCursor().column, 24);
    });
    terminal.type("  10k  \r");
    // The empty line has no name, so nine blanks stand in the message where the name would be.
    terminal.check([&] { EXPECT_EQ(line(4), "      Bauteil           ohne Value !"); });
    terminal.type("\"  4,7\xB5  \"\r");
    terminal.check([&] {
        EXPECT_EQ(line(4), "      Bauteil R9        ohne Value !");
        EXPECT_EQ(line(5), "      Value eingeben ?");
    });
    // This Enter answers the third question with nothing, and the value of R9 stays empty.
    ASSERT_TRUE(read("\r"));
    EXPECT_EQ(program.parts.count, 4);
    EXPECT_EQ(part(2).name, "R7       ");
    EXPECT_EQ(part(2).value, "10k");
    EXPECT_EQ(part(2).package, "");
    EXPECT_EQ(part(3).name, std::string(9, ' '));
    // The quotes around the answer are gone too, along with the blanks inside them.
    EXPECT_EQ(part(3).value, "4,7\xE6");  // a typed answer goes through the same conversion
    EXPECT_EQ(part(4).value, "");
    EXPECT_EQ(part(4).package, "0207/10");
}

TEST_F(PartListTest, LoneLfEndsALineAndCrLfStaysOneLineEnd) {
    // The first lines end in LF, C3 ends in CR LF and C4 ends with the file, so one list covers
    // all three endings.
    std::string mixed = eagleExport(boardHeader, {boardLine("C1", "100n", "C0805"), boardLine("C2", "22p", "C0603")}, "\n");
    mixed += boardLine("C3", "1n", "C1206") + "\r\n" + boardLine("C4", "2n2", "C1206");
    writeList("mixed.txt", mixed);
    ASSERT_TRUE(read("mixed\r"));
    EXPECT_EQ(program.parts.count, 4);
    EXPECT_EQ(part(2).value, "22p");
    EXPECT_EQ(part(3).package, "C1206");
    EXPECT_EQ(part(4).value, "2n2");  // the last line needs no line end
}

TEST_F(PartListTest, ListWithoutPartLinesReadsNoParts) {
    writeList("empty.txt", eagleExport(boardHeader, {}));
    // A stale count shows whether the reading really starts again from zero.
    program.parts.count = 7;
    ASSERT_TRUE(read("empty\r"));
    EXPECT_EQ(program.parts.count, 0);
    // Without a part line a header that gives no layout is never used.
    writeList("novalue.txt", eagleExport("Part     Package Library", {}));
    ASSERT_TRUE(read("novalue\r"));
    EXPECT_EQ(program.parts.count, 0);
}

TEST_F(PartListTest, TypedNameKeepsEightCharactersAndLetterCaseDoesNotMatter) {
    writeList("Platine1.TXT", eagleExport(boardHeader, {boardLine("R1", "1k", "0204/5")}));
    ASSERT_TRUE(read("PLATINE1XY\r"));
    EXPECT_EQ(program.parts.sourceName, "PLATINE1");
    EXPECT_EQ(program.parts.count, 1);
    // The row shows the name as typed and cut, not the spelling on disk, followed by a lower-case
    // extension.
    EXPECT_EQ(console(2).substr(0, 38), "      Quellendatei: EAGLE/PLATINE1.txt");
}

TEST_F(PartListTest, NoNameReadsNothing) {
    writeList("board.txt", eagleExport(boardHeader, {boardLine("R1", "1k", "0204/5")}));
    program.parts.count = 5;
    // Blanks alone count as no name: the reading gives up and the earlier part count survives.
    EXPECT_FALSE(read("   \r"));
    EXPECT_EQ(program.parts.count, 5);
    EXPECT_EQ(program.orderFactor, 0);
}

TEST_F(PartListTest, StopsAfter1900PartsAndSaysSoWhenTheListHasMore) {
    const std::string limitMessage = "   Nur die ersten 1900 Bauteile werden verarbeitet, die Liste hat mehr !";
    // Exactly full, one too many and far too many: the message may appear only when a part is left
    // over.
    for (const int total : {1900, 1901, 2001}) {
        std::vector<std::string> lines;
        for (int number = 1; number <= total; ++number)
            lines.push_back(boardLine("R" + std::to_string(number), "1k", "0204/5"));
        writeList("big.txt", eagleExport(boardHeader, lines));
        ASSERT_TRUE(read("big\r"));
        EXPECT_EQ(program.parts.count, 1900);
        EXPECT_EQ(part(1900).name, "R1900    ");
        EXPECT_EQ(console(2).substr(64), "Bauteile:  1900");
        if (total == 1900)
            EXPECT_EQ(console(25), "") << total;
        else
            EXPECT_EQ(console(25), limitMessage) << total;
    }
}

TEST_F(PartListTest, ShowsTheListingTheMessageAndThePrompt) {
    writeList("b.TXT", "x");
    writeList("a.txt", "x");
    writeList("notes.doc", "x");
    writeList("sub.txt/inner.txt", "x");  // a directory is no part list
    // Filling the screen first shows which rows the listing clears: 4 to 20 must be blank
    // afterwards, while row 21 keeps its marks.
    for (int row = 1; row <= 25; ++row) {
        program.console.moveTo(row, 1);
        program.console.write(std::string(80, '#'));
    }
    terminal.check([&] {
        EXPECT_EQ(screenRow(shown(), 4), std::string(21, ' ') + "EAGLE/*.TXT" + std::string(48, ' '));
        // Each name takes a cell of 16 characters, so the second begins at column 17.
        EXPECT_EQ(line(5), "a.txt           b.TXT");
        EXPECT_EQ(line(6), "        2 Datei(en)");
        for (int row = 7; row <= 20; ++row) EXPECT_EQ(line(row), "") << row;
        EXPECT_EQ(line(21), std::string(80, '#'));
        EXPECT_EQ(line(25), "   Bitte nur Dateienname (max 8 Zeichen)  Quell-Datei ->");
        // The prompt stands in light grey on black behind the message; the
        // rest of the bar stays blue.
        EXPECT_EQ(colourMap(shown(), 25), std::string(41, 'b') + std::string(16, '.') + std::string(23, 'b'));
        EXPECT_EQ(terminal.lastCursor().row, 25);
        // The grey stretch covers columns 42 to 57, including a blank on either side of the
        // prompt, so typing begins at 58.
        EXPECT_EQ(terminal.lastCursor().column, 58);
    });
    EXPECT_FALSE(read("\r"));
}

TEST_F(PartListTest, LongListingsStayAboveTheStatusBar) {
    // Adding 1000 gives all names the same length, so alphabetical and numerical order agree.
    for (int number = 1; number <= 123; ++number) writeList("p" + std::to_string(1000 + number) + ".txt", "x");
    writeList("a_very_long_export_name.txt", "x");
    terminal.check([&] {
        // A long name is shown whole over two columns.
        EXPECT_EQ(line(5), "a_very_long_export_name.txt     p1001.txt       p1002.txt       p1003.txt");
        EXPECT_EQ(line(6).substr(0, 9), "p1004.txt");
        EXPECT_EQ(line(23).substr(0, 9), "p1089.txt");
        // Rows 5 to 23 hold 19 times 5 cells, that is 95. The long name uses two of them, which
        // leaves room for 94 names out of 124.
        EXPECT_EQ(line(24), "      124 Datei(en), davon die ersten 94 gezeigt");
        EXPECT_EQ(line(25), "   Bitte nur Dateienname (max 8 Zeichen)  Quell-Datei ->");
    });
    EXPECT_FALSE(read("\r"));
}

TEST_F(PartListTest, ShowsTheFileNameAndTheCountOnRowTwo) {
    // The missing value makes the reading stop for a question, which gives the check a moment to
    // look at row 2 while the count already stands at 1.
    writeList("board.txt", eagleExport(boardHeader, {boardLine("C1", "", "C0805")}));
    terminal.type("board\r");
    terminal.check([&] {
        EXPECT_EQ(line(2), "      Quellendatei: EAGLE/board.txt" + std::string(29, ' ') + "Bauteile:  1");
        EXPECT_EQ(colourMap(shown(), 2), std::string(20, '.') + std::string(15, 'Y') + std::string(45, '.'));
        EXPECT_EQ(line(1), "");
    });
    ASSERT_TRUE(read("\r"));
}

}  // namespace
