/*
 * Runs the text, number and price editors on scripted keys and checks what they return and what
 * they draw. The keys are queued before the editor is called, since it reads them until one of
 * them leaves the field. A script with a leaving key shows the result and the final display, read
 * from the console's frame. A script without one runs dry, the editor throws ScriptExhausted while
 * waiting, and the terminal's last frame shows the field in the middle of editing.
 */
#include "console/field_editor.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/keys.h"
#include "platform/script_terminal.h"
#include "support/screen_text.h"

namespace {

using Keys = std::vector<std::string>;

// The braces make a text of two characters, code 0 and code 71. Round brackets would mean 71
// repeated zero times, which is an empty text.
const std::string home{'\0', 71};

// The names become part of the test names, so they must be unique within a suite and hold only
// letters and digits.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& param) {
    return param.param.name;
}

// The console works on the terminal, so the terminal has to be declared first.
struct FieldEditorTest : ::testing::Test {
    ScriptTerminal terminal;
    TextConsole console{terminal};

    void press(const Keys& keyTexts) {
        for (const std::string& key : keyTexts) terminal.press(key);
    }
    // The cells of a run of columns on row 5, as text.
    std::string cells(int first, int last) const { return screenRow(console.frame(), 5).substr(first - 1, last - first + 1); }
    // Reads what the terminal was last given, not the console's present frame; this is the view
    // for an editor that was still waiting for a key. Columns count from 1.
    std::string shownCells(int first, int last) const {
        return screenRow(terminal.lastFrame(), 5).substr(first - 1, last - first + 1);
    }
};

// ---- text field: row 5, columns 11 to 18

struct TextCase {
    const char* name;
    std::string start;
    Keys keys;
    std::string text;
    std::string key;
    friend void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }
};

class TextFieldKeys : public FieldEditorTest, public ::testing::WithParamInterface<TextCase> {};

// scriptDone catches an editor that leaves too early, which text and key alone might not show.
TEST_P(TextFieldKeys, GiveTextAndKeyCode) {
    const TextCase& c = GetParam();
    press(c.keys);
    std::string text = c.start;
    std::string key;
    editTextField(console, 5, 11, 8, text, key);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(key, c.key);
    EXPECT_TRUE(terminal.scriptDone());
}

// Esc hands back the edited text and does not restore the start, while Del empties the field and
// stays in it. A start longer than 8 is kept but takes no characters: "0123456789" ignores x, two
// backspaces bring it to 8, where y is still refused, and one more makes room for z, giving
// "0123456z".
INSTANTIATE_TEST_SUITE_P(
    Cases, TextFieldKeys,
    ::testing::Values(
        TextCase{"TypingAppends", "ab", {"c", " ", "4", ",", "7", keys::enter}, "abc 4,7", "\r"},
        TextCase{"EscReturnsTheEditedText", "ab", {"c", keys::escape}, "abc", "\x1b"},
        TextCase{"CursorUp", "ab", {"x", keys::up}, "abx", "PU"},
        TextCase{"CursorDown", "ab", {keys::down}, "ab", "PD"},
        TextCase{"F1", "", {"q", keys::f1}, "q", "F1"},
        TextCase{"BackspaceRemovesTheLastCharacter", "abc", {keys::backspace, keys::backspace, keys::enter}, "a", "\r"},
        TextCase{"BackspaceOnEmptyChangesNothing", "", {keys::backspace, "z", keys::enter}, "z", "\r"},
        TextCase{"DelEmptiesTheField", "abc", {keys::del, "x", keys::enter}, "x", "\r"},
        TextCase{"OtherExtendedKeysAreIgnored", "ab", {home, keys::enter}, "ab", "\r"},
        TextCase{"TabIsIgnored", "DIL16", {keys::tab, keys::enter}, "DIL16", "\r"},
        TextCase{"StopsAtTheLength", "", {"1", "2", "3", "4", "5", "6", "7", "8", "9", keys::enter}, "12345678", "\r"},
        TextCase{"LongStartTakesNothingUntilShortened", "0123456789",
                 {"x", keys::backspace, keys::backspace, "y", keys::backspace, "z", keys::enter}, "0123456z", "\r"}),
    caseName<TextCase>);

// The script has no leaving key, so the frame is the one after the fourth character. "xabc" ends
// at column 18, the last of the field, and the blue stops exactly at its edges.
TEST_F(FieldEditorTest, TextStandsRightAlignedInBlueWhileEdited) {
    console.moveTo(5, 1);
    console.write("Label:");
    terminal.type("abc");
    std::string text = "x";
    std::string key;
    EXPECT_THROW(editTextField(console, 5, 11, 8, text, key), ScriptExhausted);
    EXPECT_EQ(shownCells(1, 20), "Label:        xabc  ");
    EXPECT_EQ(runColour(terminal.lastFrame(), 5, 11, 18), "7/1");
    EXPECT_EQ(cellColour(terminal.lastFrame(), 5, 10), "7/0");
    EXPECT_EQ(cellColour(terminal.lastFrame(), 5, 19), "7/0");
    EXPECT_EQ(terminal.lastCursor(), (CursorPosition{6, 1}));  // every drawing ends with a line break
}

// The last 8 of the 10 characters are shown. Column 10 stays uncoloured, as the extra blank
// belongs to the final display alone.
TEST_F(FieldEditorTest, TextLongerThanTheFieldShowsItsEnd) {
    std::string text = "0123456789";
    std::string key;
    EXPECT_THROW(editTextField(console, 5, 11, 8, text, key), ScriptExhausted);
    EXPECT_EQ(shownCells(9, 20), "  23456789  ");
    EXPECT_EQ(cellColour(terminal.lastFrame(), 5, 10), "7/0");
}

// The field stays blue on the screen, but the console's current colours go back, or whatever is
// written next would be blue too.
TEST_F(FieldEditorTest, FinalDisplayPutsABlankBeforeTheTextAndRestoresTheColour) {
    terminal.press(keys::enter);
    std::string text = "abc";
    std::string key;
    editTextField(console, 5, 11, 8, text, key);
    EXPECT_EQ(cells(11, 18), "     abc");
    EXPECT_EQ(runColour(console.frame(), 5, 11, 18), "7/1");
    EXPECT_EQ(console.foreground(), 7);
    EXPECT_EQ(console.background(), 0);
}

// Blank and text together need 9 cells, so the blank lands in column 10 and colours it.
TEST_F(FieldEditorTest, FullFieldPutsItsFinalBlankLeftOfTheField) {
    terminal.press(keys::enter);
    std::string text = "12345678";
    std::string key;
    editTextField(console, 5, 11, 8, text, key);
    EXPECT_EQ(cells(10, 18), " 12345678");
    EXPECT_EQ(cellColour(console.frame(), 5, 10), "7/1");
    EXPECT_EQ(cellColour(console.frame(), 5, 9), "7/0");
}

// For a field at column 1 the final blank has no cell in its row. The cell before it is the last
// of row 4, and the "!" there would be lost if the blank were written anyway. The text itself is
// not cut to the 5 characters shown.
TEST_F(FieldEditorTest, NothingIsWrittenLeftOfColumn1) {
    console.moveTo(4, 80);
    console.write("!");
    terminal.press(keys::enter);
    std::string text = "0123456";
    std::string key;
    editTextField(console, 5, 1, 5, text, key);
    EXPECT_EQ(cells(1, 6), "23456 ");
    EXPECT_EQ(screenRow(console.frame(), 4).back(), '!');
    EXPECT_EQ(text, "0123456");
}

// The blue left by the editor must vanish over the full length, so the text is padded to 8 cells.
// A longer text keeps its beginning here, where the editor shows its end.
TEST_F(FieldEditorTest, ShowTextFieldWritesLeftAlignedInTheCurrentColour) {
    terminal.press(keys::enter);
    std::string text = "abc";
    std::string key;
    editTextField(console, 5, 11, 8, text, key);
    showTextField(console, 5, 11, 8, "abc   ");
    EXPECT_EQ(cells(10, 19), " abc      ");
    EXPECT_EQ(runColour(console.frame(), 5, 11, 18), "7/0");
    showTextField(console, 5, 11, 8, "0123456789");
    EXPECT_EQ(cells(11, 20), "01234567  ");
}

// ---- number field: row 5, columns 11 to 17

struct NumberCase {
    const char* name;
    float start;
    Keys keys;
    float value;
    std::string key;
    std::string cells;  // columns 11 to 17 after the final display
    friend void PrintTo(const NumberCase& c, std::ostream* out) { *out << c.name; }
};

class NumberFieldKeys : public FieldEditorTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberFieldKeys, GiveValueKeyCodeAndDisplay) {
    const NumberCase& c = GetParam();
    press(c.keys);
    float value = c.start;
    std::string key;
    editNumberField(console, 5, 11, 7, value, key);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(cells(11, 17), c.cells);
    EXPECT_EQ(runColour(console.frame(), 5, 11, 17), "7/1");
    EXPECT_EQ(console.foreground(), 7);
    EXPECT_EQ(console.background(), 0);
    EXPECT_TRUE(terminal.scriptDone());
}

// A start other than 0 is edited as its plain form, whose leading blank counts towards the 7
// characters: " 12" takes 3, 4, 5 and 6 and refuses the 7. The display shows the text as typed, so
// "12-3" stays although its value is 12. 12345678 becomes 1.234568E+07, too long to take a digit;
// only its end is seen, and the value comes back unrounded. One change is enough to have the value
// read from the text, even if the same digit is typed again.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberFieldKeys,
    ::testing::Values(
        NumberCase{"ZeroLeftEmptyGivesZero", 0, {keys::enter}, 0, "\r", "      0"},
        NumberCase{"ZeroStartsEmpty", 0, {"4", "2", keys::enter}, 42, "\r", "     42"},
        NumberCase{"StartsFromThePlainFormWithItsBlank", 12, {"3", "4", "5", "6", "7", keys::enter}, 123456, "\r",
                   " 123456"},
        NumberCase{"IgnoresF1DelLettersAndOtherKeys", 12, {keys::f1, keys::del, "a", ".", home, keys::enter}, 12, "\r",
                   "     12"},
        NumberCase{"BackspaceAndBackspaceOnEmpty", 5, {keys::backspace, keys::backspace, keys::backspace, "7", keys::enter},
                   7, "\r", "      7"},
        NumberCase{"MinusAnywhereReadsUpToIt", 0, {"1", "2", "-", "3", keys::enter}, 12, "\r", "   12-3"},
        NumberCase{"NegativeStart", -5.5f, {keys::backspace, keys::enter}, -5, "\r", "    -5."},
        NumberCase{"EscReturnsTheEditedValue", 1, {"0", keys::escape}, 10, "\x1b", "     10"},
        NumberCase{"CursorUp", 1, {keys::up}, 1, "PU", "      1"},
        NumberCase{"CursorDown", 1, {keys::down}, 1, "PD", "      1"},
        // A value passed keeps the digits that its plain form rounds away.
        NumberCase{"PassedKeepsEveryDigit", 12345678, {"1", keys::f1, keys::enter}, 12345678, "\r", "568E+07"},
        NumberCase{"PassedKeepsAFraction", 1.0000001f, {keys::up}, 1.0000001f, "PU", "      1"},
        NumberCase{"RetypedIsReadFromTheText", 1.0000001f, {keys::backspace, "1", keys::enter}, 1, "\r", "      1"}),
    caseName<NumberCase>);

// ---- price field: row 5, columns 11 to 20

struct PriceCase {
    const char* name;
    float start;
    Keys keys;
    std::string text;
    float value;
    friend void PrintTo(const PriceCase& c, std::ostream* out) { *out << c.name; }
};

class PriceFieldKeys : public FieldEditorTest, public ::testing::WithParamInterface<PriceCase> {};

// Unlike the other editors this one gives no key code, and row and column come last. The text is
// output only; the start is taken from the value.
TEST_P(PriceFieldKeys, GiveTextAndValue) {
    const PriceCase& c = GetParam();
    press(c.keys);
    std::string text;
    float value = c.start;
    editPriceField(console, text, value, 5, 11);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(value, c.value);
    EXPECT_TRUE(terminal.scriptDone());
}

// Keys go to the integer part, then to the first and the second decimal, and a complete price
// takes only a backspace or Enter. From 12,5 a comma moves to the first decimal; a digit there
// replaces the 5, but a backspace takes the 2 and leaves 1,50. In the second decimal a backspace
// empties the first, so 3,9 becomes 3,00. Decimals not typed count as 0. The value is read from
// the digits only after a change: 0.125 passed stays 0.125 although the text says 0,12.
INSTANTIATE_TEST_SUITE_P(
    Cases, PriceFieldKeys,
    ::testing::Values(
        PriceCase{"StartValueAsItIs", 12.5f, {keys::enter}, "12,50", 12.5f},
        PriceCase{"TypedFromZero", 0, {"3", ",", "9", "9", keys::enter}, "3,99", 3.99f},
        PriceCase{"CommaAloneGivesZero", 0, {",", keys::enter}, "0,00", 0},
        PriceCase{"EnterAloneFromZero", 0, {keys::enter}, "0,00", 0},
        PriceCase{"NegativePrice", 0, {keys::backspace, "-", "5", ",", "5", "0", keys::enter}, "-5,50", -5.5f},
        PriceCase{"NegativeStart", -5.5f, {keys::enter}, "-5,50", -5.5f},
        PriceCase{"MinusAfterTheFirstCharacterIsIgnored", 0, {"5", "-", keys::enter}, "5,00", 5},
        PriceCase{"ValueBelowOneStartsWithoutIntegerPart", 0.5f, {keys::enter}, "0,50", 0.5f},
        PriceCase{"DigitsAppendToTheStartingIntegerPart", 12, {"3", keys::enter}, "123,00", 123},
        PriceCase{"DecimalsReplaceTheStartingOnes", 12.5f, {",", "7", "5", keys::enter}, "12,75", 12.75f},
        PriceCase{"CompleteTakesOnlyBackspace", 12.5f, {",", "7", "5", "9", ",", "-", keys::backspace, "8", keys::enter},
                  "12,78", 12.78f},
        PriceCase{"BackspaceInFirstDecimalRemovesAnIntegerDigitAndKeepsDecimals", 12.5f,
                  {",", keys::backspace, keys::enter}, "1,50", 1.5f},
        PriceCase{"BackspaceInSecondDecimalGoesBackToTheFirst", 0, {"3", ",", "9", keys::backspace, "4", "5", keys::enter},
                  "3,45", 3.45f},
        PriceCase{"BackspaceOnEmptyIntegerPart", 0.5f, {keys::backspace, "2", keys::enter}, "2,50", 2.5f},
        PriceCase{"SixIntegerDigitsAtMost", 0, {"1", "2", "3", "4", "5", "6", "7", ",", keys::enter}, "123456,00", 123456},
        PriceCase{"BackspaceInSecondDecimalEmptiesTheFirst", 0, {"3", ",", "9", keys::backspace, keys::enter}, "3,00",
                  3},
        PriceCase{"PointIsTheComma", 0.02f, {"0", ".", "0", "3", keys::enter}, "0,03", 0.03f},
        PriceCase{"PointAfterTheCommaIsIgnored", 3, {",", ".", "5", keys::enter}, "3,50", 3.5f},
        // A price passed, or met only by keys that change nothing, keeps
        // what the field has no room for.
        PriceCase{"PassedKeepsAThirdDecimal", 0.125f, {keys::enter}, "0,12", 0.125f},
        PriceCase{"PassedKeepsALargePrice", 12345678, {"x", keys::escape, keys::f1, keys::enter}, "1,23", 12345678},
        PriceCase{"BackspaceOnNothingIsNoChange", 0.125f, {keys::backspace, keys::enter}, "0,12", 0.125f},
        PriceCase{"RetypedIsReadFromTheDigits", 0.125f, {",", "1", "2", keys::enter}, "0,12", 0.12f},
        PriceCase{"OnlyEnterLeaves", 0, {"5", keys::escape, keys::up, keys::down, keys::f1, keys::del, "x", keys::enter},
                  "5,00", 5}),
    caseName<PriceCase>);

struct PriceDisplayCase {
    const char* name;
    float start;
    Keys keys;
    std::string cells;     // columns 11 to 20 while waiting for the next key
    int markerCell = 0;    // 1-based cell of the blinking marker, 0 for none
    friend void PrintTo(const PriceDisplayCase& c, std::ostream* out) { *out << c.name; }
};

class PriceFieldDisplay : public FieldEditorTest, public ::testing::WithParamInterface<PriceDisplayCase> {};

TEST_P(PriceFieldDisplay, ShowsPhaseAndMarker) {
    const PriceDisplayCase& c = GetParam();
    press(c.keys);
    std::string text;
    float value = c.start;
    EXPECT_THROW(editPriceField(console, text, value, 5, 11), ScriptExhausted);
    EXPECT_EQ(shownCells(11, 20), c.cells);
    // Checking all ten cells also proves that no second marker is left over from an earlier phase.
    for (int cell = 1; cell <= 10; ++cell)
        EXPECT_EQ(cellColour(terminal.lastFrame(), 5, 10 + cell), cell == c.markerCell ? "23/1" : "7/1") << cell;
    EXPECT_EQ(cellColour(terminal.lastFrame(), 5, 10), "7/0");
}

// The comma stands in cell 8 throughout. During the integer part cell 7 is the marker and the
// digits end in cell 6, which leaves room for six; after the comma they move up to cell 7. The
// marker then goes to cell 9 and cell 10. On a starting decimal it blinks the digit itself, not an
// underscore.
INSTANTIATE_TEST_SUITE_P(
    Cases, PriceFieldDisplay,
    ::testing::Values(PriceDisplayCase{"IntegerPartEndsBesideTheMarker", 12.5f, {}, "    12_,5 ", 7},
                      PriceDisplayCase{"EmptyFromZeroBelowOne", 0.5f, {keys::backspace}, "      _,5 ", 7},
                      PriceDisplayCase{"FirstDecimalShowsTheStartingDigit", 12.5f, {","}, "     12,5 ", 9},
                      PriceDisplayCase{"FirstDecimalMarker", 3, {","}, "      3,_ ", 9},
                      PriceDisplayCase{"SecondDecimalMarker", 3, {",", "9"}, "      3,9_", 10},
                      PriceDisplayCase{"CompleteHasNoMarker", 3, {",", "9", "5"}, "      3,95", 0},
                      PriceDisplayCase{"SixDigitsFillTheIntegerCells", 0, {"1", "2", "3", "4", "5", "6", "7"},
                                       "123456_,  ", 7}),
    caseName<PriceDisplayCase>);

// The missing second decimal is filled with 0, and the price ends in column 20, the last of the
// field.
TEST_F(FieldEditorTest, PriceFinalDisplayAndColour) {
    press({"3", ",", "9", keys::enter});
    std::string text;
    float value = 0;
    editPriceField(console, text, value, 5, 11);
    EXPECT_EQ(cells(10, 21), "       3,90 ");
    EXPECT_EQ(runColour(console.frame(), 5, 11, 20), "7/1");
    EXPECT_EQ(console.foreground(), 7);
    EXPECT_EQ(console.background(), 0);
}

}  // namespace
