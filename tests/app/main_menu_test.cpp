/*
 * Plays scripted keys into the program and compares what the main menu then shows, row by row and
 * cell by cell, with the expected text and colours. Keys and checks are queued on the terminal
 * first and take effect in that order once the program runs, so a check sees the screen as the
 * keys queued before it left it. Assertions after the run see the last screen and the settings in
 * memory. A script without an end key simply runs out, which leaves the menu on the screen. The
 * last tests start without a usable settings file and look at the status bar and the defaults.
 */
#include "app/main_menu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/codepage.h"
#include "platform/keys.h"
#include "support/program_fixture.h"
#include "support/time_limit.h"

namespace {

// The first field is the source path and the ninth, "J", the article number search switch; both
// appear on the menu, and tests below vary them.
constexpr std::string_view settingsLine =
    "\"C:\\EA_PART\\\",\"\",\"\",60,\"\",\"N\",\"\",\"Kopf\",\"J\",\"\",0,\"\",\"\"\r\n";

struct MainMenuTest : ProgramTest {
    void SetUp() override { dir.write("StPL32.txt", settingsLine); }
};

TEST_F(MainMenuTest, DrawsEveryRowWithItsColours) {
    runProgram();
    EXPECT_EQ(line(7), std::string("       H A U P T - M E N Ü            Programm Einstellungen"_dos));
    EXPECT_EQ(line(8), "");
    EXPECT_EQ(line(9), std::string("       Artikel..(<┘) Zu- Abgang       Quellenpfad  C:\\EA_PART\\"_dos));
    EXPECT_EQ(line(10), std::string("       Stückliste(n) erstellen"_dos));
    EXPECT_EQ(line(11), "       Programm Einstellungen         Art-Nr.Suche J");
    EXPECT_EQ(line(12), "");
    EXPECT_EQ(line(13), "       Ende");
    EXPECT_EQ(line(20), std::string("       Bitte mit einer Taste wählen !"_dos));
    EXPECT_EQ(line(2).substr(0, 20), std::string(" V3.2  Stücklisten m"_dos));

    const std::string plain(80, '.');
    EXPECT_EQ(colourMap(shown(), 7), plain);
    // One character stands for one cell and a dot for the plain colour. The runs add up to 80: 7 +
    // 1 + 12 + 2 + 29 + 11 + 18. The G run therefore covers columns 52 to 62, the eleven
    // characters of C:\EA_PART\.
    EXPECT_EQ(colourMap(shown(), 9), "......." "Y" "............" "YY" "............................." "GGGGGGGGGGG"
                                     "..................");
    EXPECT_EQ(colourMap(shown(), 10), "......." "Y" + std::string(72, '.'));
    // The second Y is column 47, the "u" of "Suche", which is the key that toggles the switch. The
    // G in column 52 is the value of the switch.
    EXPECT_EQ(colourMap(shown(), 11), "......." "Y" "......................................" "Y" "...." "G"
                                      "............................");
    EXPECT_EQ(colourMap(shown(), 13), "......." "Y" + std::string(72, '.'));
    EXPECT_EQ(runColour(shown(), 20, 1, 80), "14/1");
    EXPECT_EQ(runColour(shown(), 2, 1, 80), "14/1");
    EXPECT_EQ(screenRow(shown(), 1), std::string(80, ' '));
}

// The path starts in column 52; whatever does not fit up to column 80 is
// not shown, and the row below stays as it is. The file keeps the whole path.
TEST_F(MainMenuTest, ALongSourcePathIsCutAtTheEndOfItsRow) {
    // Columns 52 to 80 hold 29 characters. The three paths of 29, 30 and 329 characters are an
    // exact fit, one too many, and enough to run over several rows if it were not cut.
    const std::string fits(29, 'p');
    for (const std::string& path : {fits, fits + "q", fits + std::string(300, 'q')}) {
        SCOPED_TRACE(path.size());
        dir.write("StPL32.txt", "\"" + path + "\",\"\",\"\",60,\"\",\"N\",\"\",\"Kopf\",\"J\",\"\",0,\"\",\"\"\r\n");
        runProgram();
        EXPECT_EQ(line(9), std::string("       Artikel..(<┘) Zu- Abgang       Quellenpfad  "_dos) + fits);
        EXPECT_EQ(line(10), std::string("       Stückliste(n) erstellen"_dos));
        // The map counts from 0, so index 51 is column 52.
        EXPECT_EQ(colourMap(shown(), 9).substr(51), std::string(29, 'G'));
        EXPECT_EQ(program.settings.sourcePath, path);
    }
}

// The switch goes from J to N with "u", back to J with "U" and to N again with the last "u" before
// "e" ends the program. Memory then holds N while the file still has its J.
TEST_F(MainMenuTest, UTogglesTheSwitchInMemoryOnly) {
    terminal.type("u");
    terminal.check([&] {
        EXPECT_EQ(line(11), "       Programm Einstellungen         Art-Nr.Suche N");
        EXPECT_EQ(colourMap(shown(), 11)[51], 'G');
    });
    terminal.type("U");
    terminal.check([&] { EXPECT_EQ(line(11), "       Programm Einstellungen         Art-Nr.Suche J"); });
    terminal.type("ue");
    runProgram();
    EXPECT_TRUE(ended);
    EXPECT_EQ(program.settings.articleNumberSearch, "N");
    EXPECT_EQ(dir.read("StPL32.txt"), settingsLine);
}

TEST_F(MainMenuTest, USwitchOtherThanJOrNStaysAndTheMenuIsNotRedrawn) {
    dir.write("StPL32.txt", "\"./\",\"\",\"\",60,\"\",\"N\",\"\",\"\",\"X\",\"\",0,\"\",\"\"\r\n");
    // Queued ahead of the key, so the marker is on the screen before "u" is handled. Row 15 is not
    // used by the menu, so only a redraw could remove it.
    terminal.check([&] {
        program.console.moveTo(15, 1);
        program.console.write("marker");  // a redraw would clear it
    });
    terminal.type("u");
    terminal.check([&] { EXPECT_EQ(line(15), "marker"); });
    runProgram();
    EXPECT_EQ(program.settings.articleNumberSearch, "X");
}

// None of these keys may end the program or leave the menu: `ended` stays false and the last menu
// row is still there when the script runs out.
TEST_F(MainMenuTest, ExtendedKeysAndUnknownKeysAreIgnored) {
    terminal.press(keys::f1);
    terminal.press(keys::up);
    terminal.type("x7 ");
    runProgram();
    EXPECT_FALSE(ended);
    EXPECT_EQ(line(13), "       Ende");
}

TEST_F(MainMenuTest, EndKeysShowTheClosingScreen) {
    for (const std::string& key : {std::string("e"), std::string("E"), keys::backspace, keys::escape}) {
        // A program that has ended cannot take the next key, so each key gets a terminal and a
        // program of its own instead of those of the fixture.
        ScriptTerminal endTerminal;
        Program endProgram(endTerminal, fixedClock(2006, 6, 24), dir.path);
        endTerminal.press(key);
        startUp(endProgram);
        const Frame& frame = endProgram.console.frame();
        EXPECT_EQ(screenLine(frame, 10),
                  std::string("       Vielen Dank für den Einsatz des Stücklisten Programmes !"_dos));
        EXPECT_EQ(cellColour(frame, 10, 8), "7/0");
        EXPECT_EQ(runColour(frame, 2, 1, 80), "10/1");
        // Row 7 held the menu heading; that it is empty shows the menu was cleared before the
        // closing text.
        EXPECT_EQ(screenLine(frame, 7), "");
        // Four line breaks after the title bar, the first of which ends its row.
        EXPECT_EQ(endProgram.console.cursorRow(), 6);
        EXPECT_EQ(endProgram.console.cursorColumn(), 1);
    }
}

// The expected date comes from the fixed clock of the fixture, not from the day of the test run.
// The part table has its full number of entries from the start.
TEST_F(MainMenuTest, StartUpTakesTodaysDateInGermanForm) {
    runProgram();
    EXPECT_EQ(program.today, "24.06.2006");
    EXPECT_EQ(static_cast<int>(program.parts.entries.size()), PartTable::capacity);
}

}  // namespace

namespace {

// The message lasts until the next key is handled, here "u". Neither starting on defaults nor
// toggling the switch creates the file.
TEST_F(ProgramTest, MissingSettingsFileStartsWithDefaultsAndSaysSoOnce) {
    terminal.check([&] {
        EXPECT_EQ(line(25), "   StPL32.txt fehlt - Programm startet mit Standardeinstellungen");
        EXPECT_THAT(line(9), ::testing::EndsWith("Quellenpfad  ./"));
    });
    terminal.type("u");
    terminal.check([&] { EXPECT_EQ(line(25), ""); });
    runProgram();
    EXPECT_FALSE(dir.exists("StPL32.txt"));
}

// A settings file that is a directory or a FIFO: the program starts at once
// on its defaults and says why on the status bar.
TEST_F(ProgramTest, UnreadableSettingsFileStartsWithDefaults) {
    const std::pair<std::function<void(const std::filesystem::path&)>, std::string> cases[] = {
        {[](const auto& path) { std::filesystem::create_directory(path); },
         "   StPL32.txt: ist ein Verzeichnis - Standardeinstellungen"},
        {[](const auto& path) { ::mkfifo(path.c_str(), 0644); }, "   StPL32.txt: ist keine normale Datei - Standardeinstellungen"},
    };
    for (const auto& [prepare, status] : cases) {
        // The first pass finds nothing to remove; the second removes the directory of the first,
        // which works because it is empty.
        std::filesystem::remove(dir.file("StPL32.txt"));
        prepare(dir.file("StPL32.txt"));
        const std::optional<std::string> seen = withinSeconds(10, [&] {
            std::string shown;
            // The status bar has to be read while the program runs, so the check is queued before
            // runProgram and fills the local string, which hides the function of the same name.
            terminal.check([&] { shown = line(25); });
            runProgram();
            return shown + "|" + std::to_string(static_cast<int>(program.settings.linesPerPage));
        });
        // After a time-out the optional is empty and equals no string, so a hang fails here too.
        // The 60 is the default number of lines per page.
        EXPECT_EQ(seen, status + "|60");
    }
}

}  // namespace
