/*
 * Feeds showSettingsScreen scripted keys and checks the drawn frame, the returned screen and the
 * values left in program.settings. The screen asks for the path, the page length and the header in
 * that order, so a test reaches a later question by answering the earlier ones, and a bare return
 * keeps the old value. Tests of a half-finished dialogue let the script run out and read the last
 * frame; tests of a finished one need a script that ends exactly with the screen.
 */
#include "settings/settings_screen.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "platform/keys.h"
#include "platform/script_terminal.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"

namespace {

const std::string oldHeader{"Elektronik Werkstatt - Stückliste"_dos};

// The member order matters: program is built from terminal and dir.path, so both must exist before
// it and outlive it.
struct SettingsScreenTest : ::testing::Test {
    TempDir dir;
    ScriptTerminal terminal;
    Program program{terminal, Clock{}, dir.path};

    SettingsScreenTest() {
        program.settings.sourcePath = "C:\\EAGLE\\";
        program.settings.linesPerPage = 60;
        program.settings.reportHeader = oldHeader;
    }
    // Runs the screen until the script runs out and returns what was shown then.
    const Frame& shownWhenWaiting() {
        EXPECT_THROW(showSettingsScreen(program), ScriptExhausted);
        return terminal.lastFrame();
    }
    void runToTheEnd() {
        EXPECT_EQ(showSettingsScreen(program), Screen::MainMenu);
        // Keys left over would mean that the screen returned before asking everything the script
        // answers.
        EXPECT_TRUE(terminal.scriptDone());
    }
};

TEST_F(SettingsScreenTest, DrawsTheScreenAndAsksForThePath) {
    const Frame& frame = shownWhenWaiting();
    EXPECT_EQ(screenLine(frame, 1), "");
    EXPECT_EQ(screenRow(frame, 2),
              "    Bei Betätigung von RETURN ohne Eingabe, bleibt der alte Wert erhalten.      "_dos);
    EXPECT_EQ(runColour(frame, 2, 1, 2), "7/0");
    EXPECT_EQ(runColour(frame, 2, 3, 75), "7/1");
    EXPECT_EQ(runColour(frame, 2, 76, 80), "7/0");
    EXPECT_EQ(screenLine(frame, 3), "");
    EXPECT_EQ(screenLine(frame, 4), "  Pfadangabe für die EagelPart Listen (z.B. C:\\Ea_Part\\)"_dos);
    EXPECT_EQ(screenLine(frame, 5), "");
    EXPECT_EQ(screenLine(frame, 6), "  Aktuell: C:\\EAGLE\\");
    EXPECT_EQ(runColour(frame, 6, 1, 11), "7/0");
    // The label and its blanks fill columns 1 to 11, so the nine characters of the path take 12 to
    // 20.
    EXPECT_EQ(runColour(frame, 6, 12, 20), "2/0");
    EXPECT_EQ(screenLine(frame, 7), "  neuer Pfad ?");
    EXPECT_EQ(runColour(frame, 7, 1, 80), "7/0");
    EXPECT_EQ(screenLine(frame, 8), "");
    EXPECT_EQ(screenLine(frame, 9), "  (Ordnernamenlänge max. 8 Zeichen)"_dos);
    EXPECT_EQ(runColour(frame, 9, 1, 80), "7/0");
    for (int row = 10; row <= 25; ++row) EXPECT_EQ(screenLine(frame, row), "") << row;
    // The prompt ends in column 14 and one blank follows, so typing starts in column 16.
    EXPECT_EQ(terminal.lastCursor(), (CursorPosition{7, 16}));
}

TEST_F(SettingsScreenTest, AsksForThePageLengthOnTopOfTheCurrentValue) {
    terminal.type("\r");
    const Frame& frame = shownWhenWaiting();
    EXPECT_EQ(screenLine(frame, 7), "  neuer Pfad ?");
    // The text up to the blank after 60 is 49 characters long, and 31 blanks complete the row of
    // 80. The question replaces the folder name hint that stood in row 9.
    EXPECT_EQ(screenRow(frame, 9), std::string("  Zeilenangabe für Seitenwechsel (30-500) :   60 "_dos) + std::string(31, ' '));
    EXPECT_EQ(runColour(frame, 9, 1, 45), "7/0");
    EXPECT_EQ(runColour(frame, 9, 46, 49), "2/0");
    EXPECT_EQ(runColour(frame, 9, 50, 80), "7/0");
    // Column 46 is the blank before the number, so the cursor stands on the 6 of 60 and typing
    // overwrites the old value.
    EXPECT_EQ(terminal.lastCursor(), (CursorPosition{9, 47}));
}

TEST_F(SettingsScreenTest, EditsTheHeaderInSeventyCellsUnderItsHints) {
    terminal.type("\r\r");
    const Frame& frame = shownWhenWaiting();
    EXPECT_EQ(screenLine(frame, 12), "  Kopfzeile für die Stücklistenausgabe:"_dos);
    // While being edited the header is right-aligned in columns 3 to 72: its 33 characters get 37
    // blanks before them, and 8 blanks complete the row.
    EXPECT_EQ(screenRow(frame, 14), "  " + std::string(70 - oldHeader.size(), ' ') + oldHeader + "        ");
    EXPECT_EQ(runColour(frame, 14, 1, 2), "7/0");
    EXPECT_EQ(runColour(frame, 14, 3, 72), "7/1");
    EXPECT_EQ(runColour(frame, 14, 73, 80), "7/0");
    EXPECT_EQ(screenLine(frame, 16), "  Zeile löschen = Del-Taste, Zeichen löschen = <-- Taste,"_dos);
    EXPECT_EQ(screenLine(frame, 17), "  Übernahme mit RETURN"_dos);
    EXPECT_EQ(runColour(frame, 16, 1, 80), "7/0");
    EXPECT_EQ(runColour(frame, 17, 1, 80), "7/0");
    EXPECT_EQ(screenLine(frame, 25), "");
}

TEST_F(SettingsScreenTest, LeavesWithTheNewValuesShown) {
    terminal.type("c:\\ea_part\\\r120\r");
    // Del empties the field first; without it "Neu" would be added to the old header.
    terminal.press(keys::del);
    terminal.type("Neu\r");
    runToTheEnd();
    EXPECT_EQ(program.settings.sourcePath, "C:\\EA_PART\\");
    EXPECT_EQ(program.settings.linesPerPage, 120);
    EXPECT_EQ(program.settings.reportHeader, "Neu");
    const Frame& frame = program.console.frame();
    // The row keeps the path as it was typed; only the stored value is in upper case.
    EXPECT_EQ(screenLine(frame, 7), "  neuer Pfad ? c:\\ea_part\\");
    EXPECT_EQ(screenLine(frame, 9), "  Zeilenangabe für Seitenwechsel (30-500) :   120"_dos);
    EXPECT_EQ(runColour(frame, 9, 47, 49), "7/0");
    // Once saved, the header is shown from column 3 on and the field loses its blue background.
    EXPECT_EQ(screenLine(frame, 14), "  Neu");
    EXPECT_EQ(runColour(frame, 14, 3, 72), "7/0");
    EXPECT_EQ(program.console.foreground(), 7);
    EXPECT_EQ(program.console.background(), 0);
}

struct PathCase {
    std::string typed;
    std::string stored;
    // GoogleTest finds this by argument-dependent lookup and names a failing case by its input
    // instead of dumping the bytes of the struct.
    friend void PrintTo(const PathCase& c, std::ostream* out) { *out << "typed " << ::testing::PrintToString(c.typed); }
};

class SettingsPath : public SettingsScreenTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(SettingsPath, IsStoredInUpperCaseOrKept) {
    // The first return ends the path, the other two keep the page length and the header.
    terminal.type(GetParam().typed + "\r\r\r");
    runToTheEnd();
    EXPECT_EQ(program.settings.sourcePath, GetParam().stored);
}

// Blanks alone count as no entry. The ü stays as it is while the letters around it are raised, and
// enclosing quotes let a comma through and are not stored.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsPath,
                         ::testing::Values(PathCase{"", "C:\\EAGLE\\"}, PathCase{"   ", "C:\\EAGLE\\"},
                                           PathCase{"/home/anna/eagle/", "/HOME/ANNA/EAGLE/"},
                                           PathCase{std::string("d:\\stück_1\\"_dos), std::string("D:\\STüCK_1\\"_dos)},
                                           PathCase{"\"e:\\a,b\\\"", "E:\\A,B\\"}));

TEST_F(SettingsScreenTest, PathWithACommaIsAskedAgainBelowTheRefusal) {
    terminal.type("a,b\r");
    const Frame& refused = shownWhenWaiting();
    EXPECT_EQ(screenLine(refused, 7), "  neuer Pfad ? a,b");
    EXPECT_EQ(screenLine(refused, 8), "");
    EXPECT_EQ(screenLine(refused, 9), "Korrigieren Sie die EingabeZeichen)");  // over the hint
    EXPECT_EQ(screenLine(refused, 10), "  neuer Pfad ?");
}

TEST_F(SettingsScreenTest, PathAcceptedOnTheSecondTry) {
    // The refused entry uses up its own return, so the second path, the page length and the header
    // still need one each.
    terminal.type("a,b\rc\\\r\r\r");
    runToTheEnd();
    EXPECT_EQ(program.settings.sourcePath, "C\\");
}

struct PageLengthCase {
    std::string typed;
    // A float, because a fraction such as 29.5 is stored unrounded.
    float stored;
    friend void PrintTo(const PageLengthCase& c, std::ostream* out) { *out << "typed " << ::testing::PrintToString(c.typed); }
};

class SettingsPageLength : public SettingsScreenTest, public ::testing::WithParamInterface<PageLengthCase> {};

TEST_P(SettingsPageLength, IsTakenAbove29AndBelow501) {
    terminal.type("\r" + GetParam().typed + "\r\r");
    runToTheEnd();
    EXPECT_EQ(program.settings.linesPerPage, GetParam().stored);
}

// The limits are exclusive at 29 and 501, so 29.5 is taken although the prompt says 30. A number
// outside them keeps 60 without a second question, as the script has no key to answer one. Blanks
// inside a number are skipped: "1 00" gives 100.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsPageLength,
                         ::testing::Values(PageLengthCase{"30", 30}, PageLengthCase{"500", 500},
                                           PageLengthCase{"29", 60}, PageLengthCase{"501", 60},
                                           PageLengthCase{"0", 60}, PageLengthCase{"", 60},
                                           PageLengthCase{"29.5", 29.5f}, PageLengthCase{"-100", 60},
                                           PageLengthCase{"1 00", 100}));

TEST_F(SettingsScreenTest, RefusedPageLengthIsAskedAgain) {
    // Text that is no number is asked for again, unlike a number out of range, which silently
    // keeps the old value.
    terminal.type("\r12x\r40\r\r");
    runToTheEnd();
    EXPECT_EQ(program.settings.linesPerPage, 40);
}

class SettingsHeaderKey : public SettingsScreenTest, public ::testing::WithParamInterface<std::string> {};

// The "!" lands behind the old text, and the key under test must end the editing by itself since
// no return follows. Escape saves the change too.
TEST_P(SettingsHeaderKey, KeepsTheEditedHeader) {
    terminal.type("\r\r!");
    terminal.press(GetParam());
    runToTheEnd();
    EXPECT_EQ(program.settings.reportHeader, oldHeader + "!");
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsHeaderKey,
                         ::testing::Values(keys::enter, keys::escape, keys::f1, keys::up, keys::down));

// An emptied header is stored as empty, whereas an empty answer to the other two questions keeps
// the old value.
TEST_F(SettingsScreenTest, DelSavesAnEmptyHeader) {
    terminal.type("\r\r");
    terminal.press(keys::del);
    terminal.type("\r");
    runToTheEnd();
    EXPECT_EQ(program.settings.reportHeader, "");
}

TEST_F(SettingsScreenTest, HeaderIsEditedWithoutItsTrailingBlanksAndStopsAtSeventy) {
    program.settings.reportHeader = std::string(68, 'k') + "  ";
    // With the two trailing blanks kept, the field would already be full at 70. Cut to 68
    // characters it has room for "a" and "b", and the "c" is dropped.
    terminal.type("\r\rabc\r");
    runToTheEnd();
    EXPECT_EQ(program.settings.reportHeader, std::string(68, 'k') + "ab");
}

}  // namespace
