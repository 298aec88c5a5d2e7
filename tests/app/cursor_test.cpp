// The terminal's cursor shows only where the user types: in a field, on
// its last cell (on the input marker of a price), and behind the typed
// text of a prompt. Menus, listings, progress and key waits hide it.

#include <gtest/gtest.h>

#include <optional>

#include "console/field_editor.h"
#include "console/frame.h"
#include "console/prompt.h"
#include "platform/codepage.h"
#include "platform/keys.h"
#include "support/eagle_export.h"
#include "support/program_fixture.h"

namespace {

constexpr std::string_view settingsLine =
    "\"EAGLE/\",\"\",\"\",60,\"\",\"N\",\"\",\"Kopf\",\"J\",\"\",0,\"\",\"\"\r\n";

std::optional<CursorPosition> at(int row, int column) { return CursorPosition{row, column}; }
// An empty optional stands for a hidden cursor; two empty ones compare equal.
const std::optional<CursorPosition> hidden;

struct CursorTest : ProgramTest {
    void SetUp() override { dir.write("StPL32.txt", settingsLine); }
    // Queues the check in the terminal's script instead of making it now, so it belongs before the
    // keys that move the program on. The lambda outlives this call and therefore captures by
    // value; where has to point to a string literal or other lasting text.
    void expectCursor(std::optional<CursorPosition> expected, const char* where) {
        terminal.check([this, expected, where] { EXPECT_EQ(terminal.shownCursor(), expected) << where; });
    }
};

// Everything up to runProgram() only fills the script; the program then works through keys and
// checks in that order. The part line "R7" has no value, which brings up the prompt for the
// missing value.
TEST_F(CursorTest, ShowsOnlyWhereTheUserTypesThroughSettingsAndARun) {
    dir.write("eagle/netz.txt", eagleExport(boardHeader, {boardLine("R1", "10k", "0207/10"), "R7"}));
    expectCursor(hidden, "main menu");
    terminal.type("p");
    expectCursor(at(7, 16), "path prompt");
    terminal.type("eagle/");
    expectCursor(at(7, 22), "path prompt, behind the typed text");
    terminal.type("\r");
    expectCursor(at(9, 47), "page length prompt");
    terminal.type("\r");
    expectCursor(at(14, 72), "header field, its last cell");
    terminal.type("\r");
    expectCursor(hidden, "main menu again");
    terminal.type("s");
    expectCursor(at(25, 58), "part list prompt on the status bar");
    terminal.type("netz\r");
    expectCursor(at(5, 24), "missing value");
    terminal.type("\r");
    // The row of this prompt is not fixed here: it is taken from the cursor, which must stand on
    // the line that asks for the factor.
    terminal.check([&] { EXPECT_NE(line(terminal.lastCursor().row).find("Bestell-Faktor ?"), std::string::npos); });
    terminal.type("1\r");
    terminal.check([&] {
        EXPECT_NE(line(23).find("Stückliste erstellt"_dos), std::string::npos);
        EXPECT_EQ(terminal.shownCursor(), hidden) << "key wait after the run";
    });
    terminal.type(" ");
    expectCursor(hidden, "main menu after the run");
    terminal.type("e");
    runProgram();
    EXPECT_TRUE(ended);
    EXPECT_EQ(terminal.shownCursor(), hidden);  // the closing screen
}

// Drives single fields and prompts without the whole program. terminal must be declared before
// console, which is constructed with it.
struct FieldCursorTest : ::testing::Test {
    ScriptTerminal terminal;
    TextConsole console{terminal};
    std::string key;
    void expectCursor(std::optional<CursorPosition> expected, const char* where) {
        terminal.check([this, expected, where] { EXPECT_EQ(terminal.shownCursor(), expected) << where; });
    }
};

// The last cell is start + width - 1: 10 + 8 - 1 = 17 for the text, 76 + 5 - 1 = 80 for the
// number. No key wait follows a field, so the test calls present() itself before it looks at the
// terminal.
TEST_F(FieldCursorTest, TextAndNumberFieldsShowItOnTheirLastCellAndHideItWhenLeft) {
    std::string text = "abc";
    expectCursor(at(4, 17), "text field of 8 cells from column 10");
    terminal.type("\r");
    editTextField(console, 4, 10, 8, text, key);
    console.present();
    EXPECT_EQ(terminal.shownCursor(), hidden);

    float value = 12;
    expectCursor(at(6, 80), "number field ending in column 80");
    terminal.type("\r");
    editNumberField(console, 6, 76, 5, value, key);
    console.present();
    EXPECT_EQ(terminal.shownCursor(), hidden);
}

// The field starts in column 21, so cell 7 is column 27. The comma takes the marker past cell 8 to
// the first decimal in column 29.
TEST_F(FieldCursorTest, PriceFieldShowsItOnTheInputMarker) {
    std::string text;
    float value = 0;
    expectCursor(at(3, 27), "integer part: cell 7");
    terminal.type("12,");
    expectCursor(at(3, 29), "first decimal: cell 9");
    terminal.type("5");
    expectCursor(at(3, 30), "second decimal: cell 10");
    terminal.type("0");
    expectCursor(at(3, 30), "complete: the last cell");
    terminal.type("\r");
    editPriceField(console, text, value, 3, 21);
    EXPECT_EQ(text, "12,50");
    console.present();
    EXPECT_EQ(terminal.shownCursor(), hidden);
}

// The dashes fill columns 1 to 70 and "? " takes 71 and 72, which leaves 73 to 80 for the answer.
// Ten characters are typed, more than fit before the edge, to show that the cursor does not pass
// column 80.
TEST_F(FieldCursorTest, PromptShowsItBehindTheAnswerUpToTheLastColumn) {
    console.moveTo(10, 1);
    console.write(std::string(70, '-'));
    expectCursor(at(10, 73), "behind \"? \"");
    terminal.type(std::string(7, 'x'));
    expectCursor(at(10, 80), "behind seven characters: column 80, where the eighth goes");
    terminal.type("xxx");
    expectCursor(at(10, 80), "and it stays there");
    terminal.type("\r");
    promptText(console, "", PromptForm::QuestionMark);
    console.present();
    EXPECT_EQ(terminal.shownCursor(), hidden);
}

// Each check runs while its call is waiting, so the two calls must follow the order of the script.
TEST_F(FieldCursorTest, KeyWaitsHideIt) {
    expectCursor(hidden, "waitForKey");
    terminal.type(" ");
    waitForKey(console);
    expectCursor(hidden, "readKey");
    terminal.type(" ");
    readKey(console);
}

}  // namespace
