/*
 * Draws the main menu, turns its keys into the next screen, and frames the whole run with start-up
 * and closing screen. startUp fills the shared Program before runScreens starts, so the screens
 * find parts, date and settings ready. A notice left by start-up waits in the Program until the
 * menu is drawn for the first time. runMainMenu opens no other screen itself: it returns the name
 * of the next one.
 */
#include "app/main_menu.h"

#include "console/frame.h"
#include "platform/codepage.h"
#include "platform/failure_cause.h"
#include "platform/failures.h"
#include "platform/keys.h"
#include "settings/settings_file.h"

namespace {

struct MenuPiece {
    std::string_view text;
    int colour;
    bool cutAtRowEnd = false;  // a value from the settings file, which may be of any length
};

void writePieces(TextConsole& console, int row, std::initializer_list<MenuPiece> pieces) {
    console.moveTo(row, 1);
    console.setColour(7, 0);
    console.write("       ");
    for (const MenuPiece& piece : pieces) {
        console.setColour(piece.colour, 0);
        // Columns count from 1, hence the + 1: on a row of 80 with the cursor at 61, 81 - 61
        // leaves 20 columns. A longer settings value is cut there instead of running on into the
        // next row.
        const auto columnsLeft = static_cast<std::size_t>(screenColumns + 1 - console.cursorColumn());
        console.write(piece.cutAtRowEnd ? piece.text.substr(0, columnsLeft) : piece.text);
    }
    console.setColour(7, 0);
}

void drawMainMenu(Program& program) {
    TextConsole& console = program.console;
    console.clear();
    console.setColour(7, 0);
    const Settings& settings = program.settings;
    writePieces(console, 7, {{"H A U P T - M E N Ü            Programm Einstellungen"_dos, 7}});
    writePieces(console, 9,
                {{"A", 14}, {"rtikel..(<┘)"_dos, 7}, {" Z", 14}, {"u- Abgang", 7}, {"       Quellenpfad  ", 7},
                 {settings.sourcePath, 2, true}});
    writePieces(console, 10, {{"S", 14}, {"tückliste(n) erstellen"_dos, 7}});
    writePieces(console, 11,
                {{"P", 14}, {"rogramm Einstellungen", 7}, {"         Art-Nr.S", 7}, {"u", 14}, {"che ", 7},
                 {settings.articleNumberSearch, 2}});
    writePieces(console, 13, {{"E", 14}, {"nde", 7}});
    console.setColour(14, 1);
    console.moveTo(20, 1);
    // Blanks paint the whole row in the bar's colours; the text is then written over them from
    // column 1.
    console.write(std::string(screenColumns, ' '));
    console.moveTo(20, 1);
    console.write("       Bitte mit einer Taste wählen !"_dos);
    console.setColour(7, 0);
    // Cleared once shown, so that drawing the menu again, as after the U key, does not repeat it.
    if (!program.startupNotice.empty()) {
        showMessage(console, program.startupNotice);
        program.startupNotice.clear();
    }
}

// A key text of any length other than one gives '\0', which matches no menu key. Only a to z are
// changed.
char upper(const std::string& key) {
    const char c = key.size() == 1 ? key[0] : '\0';
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Toggles the switch between "J" and "N"; any other value stays.
bool toggleSwitch(std::string& value) {
    if (value == "J") value = "N";
    else if (value == "N") value = "J";
    else return false;
    return true;
}

}  // namespace

Screen runMainMenu(Program& program) {
    TextConsole& console = program.console;
    drawMainMenu(program);
    for (;;) {
        // Drawn again on each round, also when pollKey has come back without a key.
        drawTitleBar(console, 14);
        const std::string key = console.pollKey();
        if (key.empty() || keys::isExtended(key)) continue;
        switch (upper(key)) {
            case 'A':
            case '\r':
            case '\t': return Screen::ArticleMenu;
            case 'S': return Screen::BomRun;
            case 'P': return Screen::Settings;
            case 'Z': return Screen::StockMovement;
            case 'U':
                // Changes the setting in memory and writes no file here. The menu is redrawn only
                // if the value was "J" or "N" and so did change.
                if (toggleSwitch(program.settings.articleNumberSearch)) drawMainMenu(program);
                break;
            case 'E':
            case '\b':
            case '\x1b': return Screen::End;
            default: break;
        }
    }
}

void showExitScreen(Program& program) {
    TextConsole& console = program.console;
    // Any smaller text window a screen has left is undone before the screen is cleared.
    console.resetTextWindow();
    console.setColour(7, 0);
    console.clear();
    console.moveTo(10, 8);
    console.write("Vielen Dank für den Einsatz des Stücklisten Programmes ! "_dos);
    drawTitleBar(console, 10);
    for (int line = 0; line < 4; ++line) console.writeLine();
    console.setColour(7, 0);
}

void toGermanDate(const Program& program, std::string& date) {
    const std::string dosDate = systemDate(program.clock);  // mm-dd-yyyy
    // Day, month and year are cut out by position, so the clock's text must keep its two-digit
    // month and day; substr throws if the text has fewer than six characters.
    date = dosDate.substr(3, 2) + "." + dosDate.substr(0, 2) + "." + dosDate.substr(6, 4);
}

void startUp(Program& program) {
    // The table gets its full number of empty entries at once, replacing what was there.
    program.parts.entries.assign(PartTable::capacity, PartEntry{});
    toGermanDate(program, program.today);
    try {
        program.settings = loadSettings(program.workDir, program.startupNotice);
    } catch (const FileFailure& failure) {
        // A settings file that exists but cannot be read must not keep the
        // program from starting: it runs on the defaults and says why.
        program.settings = Settings{};
        program.startupNotice = failureCause(failure, program.workDir, screenColumns - 3 - 20) + " - Standardeinstellungen";
    }
    runScreens(program);
    // Reached only when the screens end normally; a ProgramEnd from runScreens passes by it to the
    // caller.
    showExitScreen(program);
}
