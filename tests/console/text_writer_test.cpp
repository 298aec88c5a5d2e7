/*
 * Checks which column each print, tab, blank run and line end leaves behind, once for a writer
 * into a file and once for a console drawn on a scripted terminal. The same free functions serve
 * both, so the tests differ in how they look at the result: file tests compare the bytes on disk,
 * screen tests read rows of the frame and the cursor. Every call starts at the column the one
 * before it left, so the order of calls within a test is part of its expectation.
 */
#include "console/text_writer.h"

#include <gtest/gtest.h>

#include "platform/script_terminal.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"

namespace {

// Print items into a file and give back its bytes.
struct FileWriterTest : ::testing::Test {
    // Declared before the writer: members are built in this order and destroyed in reverse, so the
    // directory is there when the file opens and outlives it.
    TempDir dir;
    TextFileWriter file{dir.file("out.txt")};
    std::string bytes() {
        // Closing comes first so that everything printed is in the file when it is read; bytes()
        // is therefore the last step of a test.
        file.close();
        return dir.read("out.txt");
    }
};

TEST_F(FileWriterTest, TabBackwardsEndsTheLineAndIndents) {
    printText(file, std::string(19, 'x'));
    ASSERT_EQ(currentColumn(file), 20);
    // Column 14 lies behind column 20, so the line ends and 13 blanks lead up to the "A".
    tabTo(file, 14);
    printText(file, "A");
    EXPECT_EQ(bytes(), std::string(19, 'x') + "\r\n" + std::string(13, ' ') + "A");
}

TEST_F(FileWriterTest, TabToTheCurrentColumnWritesNothing) {
    printText(file, std::string(13, 'x'));
    tabTo(file, 14);
    printText(file, "A");
    tabTo(file, 1);  // column 15 -> 1: a new line without blanks
    printText(file, "B");
    EXPECT_EQ(bytes(), std::string(13, 'x') + "A\r\nB");
}

struct CountCase {
    int argument;
    int blanks;  // written from column 1
};

TEST_F(FileWriterTest, TabColumnsAndBlankCountsWrapAt255) {
    // Columns above 255 start over: 260 - 255 = 5, which is 4 blanks from column 1. Zero and
    // negative arguments count as column 1.
    const CountCase tabs[] = {{0, 0}, {-7, 0}, {1, 0}, {255, 254}, {256, 0}, {260, 4}};
    for (const auto& c : tabs) {
        tabTo(file, c.argument);
        EXPECT_EQ(currentColumn(file), c.blanks + 1) << "tabTo " << c.argument;
        // Back to column 1, from which the next case counts its blanks.
        endLine(file);
    }
    // A run of 255 is still written whole; 256 leaves 1 and 300 leaves 45.
    const CountCase runs[] = {{0, 0}, {-3, 0}, {5, 5}, {255, 255}, {256, 1}, {300, 45}};
    for (const auto& c : runs) {
        spaces(file, c.argument);
        EXPECT_EQ(currentColumn(file), c.blanks + 1) << "spaces " << c.argument;
        endLine(file);
    }
}

TEST_F(FileWriterTest, LongLinesStayWholeAndTabCountsFromThere) {
    printText(file, std::string(300, 'x'));  // no line width in a file
    printNumber(file, 5);
    // 300 characters lead to column 301, and " 5 " takes three more.
    EXPECT_EQ(currentColumn(file), 304);
    tabTo(file, 10);
    EXPECT_EQ(bytes(), std::string(300, 'x') + " 5 \r\n" + std::string(9, ' '));
}

TEST_F(FileWriterTest, NumbersGetASignPositionAndOneBlankMasksNothing) {
    printNumber(file, 5);
    printNumber(file, -0.25f);
    printMasked(file, 12.5f, "#####.##");
    printText(file, "|");
    endLine(file);
    // The minus stands where 5 has its blank, and no zero precedes the point. The mask fills its
    // eight places, "   12.50", and adds no blank behind, so "|" follows at once.
    EXPECT_EQ(bytes(), " 5 -.25    12.50|\r\n");
}

struct ScreenWriterTest : ::testing::Test {
    ScriptTerminal terminal;
    TextConsole console{terminal};
    // Rows count from 1 but substr from 0, so column 76 is substr(75). Blanks at the end of a row
    // do not show up in the text.
    std::string row(int number) { return screenLine(console.frame(), number); }
};

TEST_F(ScreenWriterTest, AnItemThatDoesNotFitBeginsOnTheNextLine) {
    console.moveTo(3, 76);
    printText(console, "12345");  // 5 characters, 5 columns left: stays
    EXPECT_EQ(row(3).substr(75), "12345");
    // A full row leaves the cursor at 81, still on that row; only the next item moves down.
    EXPECT_EQ(console.cursorColumn(), 81);
    printText(console, "a");  // no column left
    EXPECT_EQ(row(4), "a");

    console.moveTo(6, 77);
    printNumber(console, 12);  // " 12 " needs 4 columns, 4 left
    EXPECT_EQ(row(6).substr(76), " 12");
    console.moveTo(8, 78);
    // Three columns are left for four characters, so the whole number moves and row 8 stays empty.
    printNumber(console, 12);
    EXPECT_EQ(row(8), "");
    EXPECT_EQ(row(9), " 12");
}

TEST_F(ScreenWriterTest, ColumnOneAndMasksAreNeverMoved) {
    console.moveTo(3, 1);
    printText(console, std::string(85, 'x'));  // too long even for a whole line: wraps in place
    EXPECT_EQ(row(3), std::string(80, 'x'));
    EXPECT_EQ(row(4), "xxxxx");
    console.moveTo(6, 78);
    // " 12.50" is split at the edge: three characters fit in columns 78 to 80, the rest goes on in
    // row 7.
    printMasked(console, 12.5f, "###.##");
    EXPECT_EQ(row(6).substr(77), " 12");
    EXPECT_EQ(row(7), ".50");
}

TEST_F(ScreenWriterTest, TabsWrapAt80AndBackwardsEndTheLine) {
    console.moveTo(3, 20);
    tabTo(console, 14);
    EXPECT_EQ(console.cursorRow(), 4);
    EXPECT_EQ(console.cursorColumn(), 14);
    tabTo(console, 94);  // column 14 again
    EXPECT_EQ(console.cursorRow(), 4);
    EXPECT_EQ(console.cursorColumn(), 14);
    // 83 blanks count as 83 - 80 = 3, from column 14 to 17.
    spaces(console, 83);
    EXPECT_EQ(console.cursorColumn(), 17);
    console.moveTo(6, 80);
    printText(console, "z");  // cursor column 81: any tab lies behind it
    tabTo(console, 80);
    EXPECT_EQ(console.cursorRow(), 7);
    EXPECT_EQ(console.cursorColumn(), 80);
}

TEST_F(ScreenWriterTest, EndLineGoesToColumnOneOfTheNextRow) {
    console.moveTo(5, 30);
    printText(console, "abc");
    endLine(console);
    EXPECT_EQ(console.cursorRow(), 6);
    EXPECT_EQ(console.cursorColumn(), 1);
    EXPECT_EQ(row(5).substr(29), "abc");
}

TEST(TextWriter, ScreenAndFileKeepTheirOwnOpenLines) {
    TempDir dir;
    ScriptTerminal terminal;
    TextConsole console{terminal};
    TextFileWriter file(dir.file("out.txt"));
    console.moveTo(2, 1);
    printText(file, "abc");
    printText(console, "screen");
    printText(file, "def");
    // Six characters went to each writer, so both stand at 7; a shared column would have reached
    // 13.
    EXPECT_EQ(currentColumn(file), 7);
    EXPECT_EQ(currentColumn(console), 7);
}

}  // namespace
