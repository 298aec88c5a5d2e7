/*
 * Scripted keystrokes drive promptText and promptNumber, and the tests compare the returned answer
 * with the text left on the screen. Keys are queued in the terminal before the prompt runs, since
 * the call returns only once an accepted answer has been entered. The fixture puts the cursor at
 * row 5, column 1, so the expected row numbers count from there. Parameterized suites cover
 * accepted and refused input, and the single tests cover cursor position, editing keys, the right
 * edge and colour.
 */
#include "console/prompt.h"

#include <gtest/gtest.h>

#include "platform/keys.h"
#include "platform/script_terminal.h"
#include "support/screen_text.h"

namespace {

struct PromptTest : ::testing::Test {
    // Must stay declared before console, which is constructed from it; members are initialized in
    // declaration order.
    ScriptTerminal terminal;
    TextConsole console{terminal};

    PromptTest() { console.moveTo(5, 1); }
    std::string row(int number) const { return screenLine(console.frame(), number); }
};

struct TextAnswer {
    std::string typed;
    std::string answer;
    // GoogleTest finds this friend through the argument type and names the case by its typed text,
    // with quotes and control characters escaped.
    friend void PrintTo(const TextAnswer& c, std::ostream* out) { *out << "typed " << ::testing::PrintToString(c.typed); }
};

class PromptTextAnswers : public PromptTest, public ::testing::WithParamInterface<TextAnswer> {};

TEST_P(PromptTextAnswers, AreReadAsOneField) {
    terminal.type(GetParam().typed + "\r");
    EXPECT_EQ(promptText(console, "Name ", PromptForm::NewLine), GetParam().answer);
    EXPECT_EQ(row(6), "");  // no refusal
}

// Outer blanks are dropped, while a leading quote protects commas and blanks up to its partner: "
// \" x \"  " gives " x ". Without a closing quote the rest of the line is taken, comma included. A
// quote after other text is an ordinary character.
INSTANTIATE_TEST_SUITE_P(Cases, PromptTextAnswers,
                         ::testing::Values(TextAnswer{"", ""}, TextAnswer{"abc", "abc"},
                                           TextAnswer{"   abc  ", "abc"}, TextAnswer{"a b", "a b"},
                                           TextAnswer{"\"4,7k\"", "4,7k"}, TextAnswer{"  \" x \"  ", " x "},
                                           TextAnswer{"a\"b", "a\"b"}, TextAnswer{"\"open, end", "open, end"},
                                           TextAnswer{" ~/eagle ", "~/eagle"}, TextAnswer{"!~", "!~"}));

TEST_F(PromptTest, TextWithACommaIsRefusedAndAskedAgain) {
    terminal.type("4,7k\r");
    // Text behind a closing quote is refused just like an unquoted comma.
    terminal.type("\"a\"b\r");
    terminal.type("ok\r");
    EXPECT_EQ(promptText(console, "Wert ", PromptForm::NewLine), "ok");
    EXPECT_EQ(row(5), "Wert 4,7k");
    EXPECT_EQ(row(6), "");
    // This form has already moved to row 6 when the answer is refused, so the message comes one
    // row lower, on row 7, and the prompt returns on row 8.
    EXPECT_EQ(row(7), "Korrigieren Sie die Eingabe");
    EXPECT_EQ(row(8), "Wert \"a\"b");
    EXPECT_EQ(row(9), "");
    EXPECT_EQ(row(10), "Korrigieren Sie die Eingabe");
    EXPECT_EQ(row(11), "Wert ok");
    EXPECT_EQ(console.cursorRow(), 12);
    EXPECT_EQ(console.cursorColumn(), 1);
}

struct NumberAnswer {
    std::string typed;
    float answer;
    friend void PrintTo(const NumberAnswer& c, std::ostream* out) { *out << "typed " << ::testing::PrintToString(c.typed); }
};

class PromptNumberAnswers : public PromptTest, public ::testing::WithParamInterface<NumberAnswer> {};

TEST_P(PromptNumberAnswers, AreReadAsOneNumber) {
    terminal.type(GetParam().typed + "\r");
    EXPECT_EQ(promptNumber(console, "Anzahl", PromptForm::QuestionMark), GetParam().answer);
    EXPECT_EQ(row(6), "");  // no refusal
}

// An empty or blank answer counts as 0, and blanks between digits are skipped, so "1 2" is 12. The
// expected values are exact in binary, which lets the test compare floats with EXPECT_EQ.
INSTANTIATE_TEST_SUITE_P(Cases, PromptNumberAnswers,
                         ::testing::Values(NumberAnswer{"", 0}, NumberAnswer{"   ", 0}, NumberAnswer{"1.5", 1.5f},
                                           NumberAnswer{"1 2", 12}, NumberAnswer{" -3 ", -3},
                                           NumberAnswer{"2E3", 2000}, NumberAnswer{".5", 0.5f}));

class PromptRefusedNumbers : public PromptTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(PromptRefusedNumbers, AreAskedAgain) {
    terminal.type(GetParam() + "\r7\r");
    EXPECT_EQ(promptNumber(console, "Anzahl", PromptForm::QuestionMark), 7);
    EXPECT_EQ(row(5), "Anzahl? " + GetParam());
    EXPECT_EQ(row(6), "Korrigieren Sie die Eingabe");
    EXPECT_EQ(row(7), "Anzahl? 7");
}

// The whole answer has to be one number: "12abc" fails although it starts with one, "1e99" exceeds
// the float range, and quotes are not accepted here as they are for text.
INSTANTIATE_TEST_SUITE_P(Cases, PromptRefusedNumbers,
                         ::testing::Values("1,5", "12abc", "abc", "-", "1e99", "\"3\""));

TEST_F(PromptTest, QuestionMarkFormLeavesTheCursorBehindTheAnswer) {
    terminal.type("12\r");
    EXPECT_EQ(promptNumber(console, "Anzahl", PromptForm::QuestionMark), 12);
    EXPECT_EQ(row(5), "Anzahl? 12");
    EXPECT_EQ(console.cursorRow(), 5);
    // "Anzahl? 12" fills ten columns, so the next free one is 11.
    EXPECT_EQ(console.cursorColumn(), 11);
    console.write("!");
    EXPECT_EQ(row(5), "Anzahl? 12!");
}

TEST_F(PromptTest, NewLineFormShowsThePromptAsGivenAndGoesToTheNextRow) {
    terminal.type("x\r");
    EXPECT_EQ(promptText(console, "  neuer Pfad ? ", PromptForm::NewLine), "x");
    EXPECT_EQ(row(5), "  neuer Pfad ? x");
    EXPECT_EQ(console.cursorRow(), 6);
    EXPECT_EQ(console.cursorColumn(), 1);
}

TEST_F(PromptTest, BackspaceErasesOnTheScreenAndStopsAtTheAnswersStart) {
    // Comes before any typing and must not eat into the prompt "P:".
    terminal.press(keys::backspace);
    terminal.type("abc");
    terminal.press(keys::backspace);
    terminal.press(keys::backspace);
    terminal.type("x\r");
    EXPECT_EQ(promptText(console, "P:", PromptForm::NewLine), "ax");
    EXPECT_EQ(row(5), "P:ax");
}

TEST_F(PromptTest, EscAndKeysThatTypeNothingAreIgnored) {
    terminal.type("a");
    terminal.press(keys::escape);
    terminal.press(keys::f1);
    terminal.press(keys::up);
    terminal.press(keys::tab);
    terminal.type("\xE4\r");  // ä
    EXPECT_EQ(promptText(console, "", PromptForm::NewLine), "a\xE4");
}

TEST_F(PromptTest, TypingStopsAtTheRightEdge) {
    console.moveTo(24, 75);
    terminal.type("1234567\r");
    EXPECT_EQ(promptText(console, "ab", PromptForm::QuestionMark), "12");
    // The prompt with its added "? " takes columns 75 to 78, which leaves 79 and 80 for the
    // answer; the digits 3 to 7 are dropped instead of wrapping.
    EXPECT_EQ(screenRow(console.frame(), 24).substr(74), "ab? 12");
    EXPECT_EQ(row(25), "");
}

TEST_F(PromptTest, EchoUsesTheCurrentColour) {
    console.setColour(2, 0);
    terminal.type("7\r");
    promptNumber(console, "", PromptForm::NewLine);
    // With an empty prompt, column 1 holds the echoed 7 itself.
    EXPECT_EQ(cellColour(console.frame(), 5, 1), "2/0");
}

}  // namespace
