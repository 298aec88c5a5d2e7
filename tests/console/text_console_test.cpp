/*
 * Text is written through TextConsole and the frame helpers, then read back from the console's
 * frame as text, colours and cursor position. Rows and columns count from 1 on a screen of 25 by
 * 80. The first group checks wrapping, scrolling, clearing and pausing; the second checks the
 * title bar, the status bar and the key prompt. For the blinking prompt, scripted idle steps stand
 * for polls and pauses without a key, so their number decides which phase the key arrives in.
 */
#include "console/text_console.h"

#include <gtest/gtest.h>

#include "console/frame.h"
#include "platform/keys.h"
#include "platform/script_terminal.h"
#include "support/screen_text.h"

namespace {

struct ConsoleTest : ::testing::Test {
    ScriptTerminal terminal;
    TextConsole console{terminal};
};

TEST_F(ConsoleTest, WriteWrapsAtColumn80AndFillingRow25NeverScrolls) {
    console.moveTo(1, 1);
    console.write("top");
    console.moveTo(3, 78);
    console.write("abcde");
    // Columns 78 to 80 take "abc", and "de" continues at the start of row 4.
    EXPECT_EQ(screenLine(console.frame(), 3).substr(77), "abc");
    EXPECT_EQ(screenLine(console.frame(), 4), "de");
    console.moveTo(25, 1);
    // Exactly 80 characters end in the last cell of the screen; a scroll at that point would push
    // "top" off row 1.
    console.write(std::string(80, 'x'));
    EXPECT_EQ(screenLine(console.frame(), 1), "top");
    EXPECT_EQ(screenRow(console.frame(), 25), std::string(80, 'x'));
    EXPECT_EQ(console.cursorRow(), 25);
}

TEST_F(ConsoleTest, WriteLineScrollsOnlyInsideTheTextWindow) {
    for (int row = 1; row <= 25; ++row) {
        console.moveTo(row, 1);
        console.write("row" + std::to_string(row));
    }
    // Set after the loop, so that rows outside the window carry text which a scroll could wrongly
    // move.
    console.setTextWindow(9, 22);
    console.moveTo(22, 1);
    console.writeLine("lastline");
    EXPECT_EQ(screenLine(console.frame(), 8), "row8");
    EXPECT_EQ(screenLine(console.frame(), 9), "row10");
    // Written on row 22 over "row22", then carried up one row by the scroll that the line end
    // causes.
    EXPECT_EQ(screenLine(console.frame(), 21), "lastline");
    EXPECT_EQ(screenLine(console.frame(), 22), "");
    EXPECT_EQ(screenLine(console.frame(), 23), "row23");
    EXPECT_EQ(console.cursorRow(), 22);
}

TEST_F(ConsoleTest, ClearBlanksTheWindowAndKeepsTheStatusBar) {
    showMessage(console, "Meldung");
    console.setTextWindow(5, 22);
    console.moveTo(5, 1);
    console.write("weg");
    console.clear();
    EXPECT_EQ(screenLine(console.frame(), 5), "");
    EXPECT_EQ(screenLine(console.frame(), 25), "   Meldung");
    // The colour is checked over the full width because blank cells of the bar would not show up
    // in the text.
    EXPECT_EQ(runColour(console.frame(), 25, 1, 80), "7/1");
    EXPECT_EQ(console.cursorRow(), 5);
}

TEST_F(ConsoleTest, KeyPressedDuringAPauseStaysWaiting) {
    terminal.type("x");
    console.pause(2);
    // The pause may notice the key but must not consume it, or the next poll would miss it.
    EXPECT_EQ(console.pollKey(), "x");
}

TEST(FrameTest, TitleBarPaintsRow2AndLeavesRow1) {
    ScriptTerminal terminal;
    TextConsole console(terminal);
    console.moveTo(1, 1);
    console.write("eins");
    drawTitleBar(console, 14);
    EXPECT_EQ(screenLine(console.frame(), 1), "eins");
    EXPECT_EQ(runColour(console.frame(), 2, 1, 80), "14/1");
    EXPECT_EQ(screenLine(console.frame(), 2).substr(0, 6), " V3.2 ");
    // Drawing the bar in 14 on 1 must not leak into later writes: the colour afterwards is 7 on 0.
    EXPECT_EQ(console.foreground(), 7);
    EXPECT_EQ(console.background(), 0);
}

TEST(FrameTest, MessageOf77CharactersFillsTheStatusBar) {
    ScriptTerminal terminal;
    TextConsole console(terminal);
    // Three leading blanks and 77 characters make exactly 80, the longest message that fits the
    // row.
    showMessage(console, std::string(77, 'm'));
    EXPECT_EQ(screenRow(console.frame(), 25), "   " + std::string(77, 'm'));
    showMessage(console, "");
    EXPECT_EQ(screenLine(console.frame(), 25), "");
    EXPECT_EQ(runColour(console.frame(), 25, 1, 80), "7/1");
}

TEST(FrameTest, WaitForKeyReturnsAtOnceWhenAKeyWaitsAndConsumesIt) {
    ScriptTerminal terminal;
    TextConsole console(terminal);
    terminal.type("q");
    waitForKey(console);
    EXPECT_TRUE(terminal.scriptDone());
    EXPECT_EQ(screenLine(console.frame(), 2), "");
    // The colour is left at 14 even though no prompt was shown.
    EXPECT_EQ(console.foreground(), 14);
}

TEST(FrameTest, WaitForKeyBlinksItsPrompt) {
    ScriptTerminal terminal;
    TextConsole console(terminal);
    console.moveTo(5, 1);
    terminal.idle();  // first poll finds nothing: the prompt appears
    terminal.idle();  // the pause runs out
    terminal.idle();  // the second poll finds nothing: the prompt is erased
    terminal.type("k");
    waitForKey(console);
    EXPECT_EQ(screenLine(terminal.lastFrame(), 6), "");
    EXPECT_EQ(screenLine(console.frame(), 6), "");
    // Erasing blanks the text, but the cells stay in 14 on 0.
    EXPECT_EQ(runColour(console.frame(), 6, 1, 22), "14/0");
}

TEST(FrameTest, WaitForKeyShowsItsPromptWhileWaiting) {
    ScriptTerminal terminal;
    TextConsole console(terminal);
    console.moveTo(5, 1);
    terminal.idle();
    terminal.type("k");
    waitForKey(console);
    // With a single idle step the key arrives before the prompt is erased, so the last frame the
    // terminal received still shows it.
    EXPECT_EQ(screenLine(terminal.lastFrame(), 6), " Weiter mit Taste ...");
}

}  // namespace
