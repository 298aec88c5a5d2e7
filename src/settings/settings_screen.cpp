/*
 * Runs one pass over the settings dialogue: it paints the screen, asks for the source path, the
 * page length and the report header in that order, then writes the settings file and returns to
 * the main menu. Each step changes the program's settings directly, so a new value holds from the
 * moment it is accepted. An answer that is empty or out of range leaves its setting alone.
 */
#include "settings/settings_screen.h"

#include "console/field_editor.h"
#include "console/prompt.h"
#include "console/text_ops.h"
#include "console/text_writer.h"
#include "platform/codepage.h"
#include "settings/settings_file.h"

namespace {

constexpr int headerLength = 70;

void writeAt(TextConsole& console, int row, int column, std::string_view text) {
    console.moveTo(row, column);
    console.write(text);
}

void drawScreen(TextConsole& console, const Settings& settings) {
    console.resetTextWindow();
    console.setColour(7, 0);
    console.clear();
    console.setColour(7, 1);
    writeAt(console, 2, 3, "  Bei Betätigung von RETURN ohne Eingabe, bleibt der alte Wert erhalten. "_dos);
    console.setColour(7, 0);
    writeAt(console, 4, 3, "Pfadangabe für die EagelPart Listen (z.B. C:\\Ea_Part\\)"_dos);
    writeAt(console, 6, 1, "  Aktuell: ");
    console.setColour(2, 0);
    console.write(settings.sourcePath);
    console.setColour(7, 0);
    writeAt(console, 9, 3, "(Ordnernamenlänge max. 8 Zeichen)"_dos);
}

// The answer is stored in upper case and otherwise as typed. No separator is added here, so a
// closing backslash has to be part of the entry.
void askSourcePath(TextConsole& console, Settings& settings) {
    console.moveTo(7, 1);
    const std::string answer = promptText(console, "  neuer Pfad ? ", PromptForm::NewLine);
    if (!answer.empty()) settings.sourcePath = upperCase(answer);
}

void askLinesPerPage(TextConsole& console, Settings& settings) {
    // Row 9 still shows the hint on folder names from drawScreen; 51 blanks from column 3 wipe it
    // before the question takes its place.
    writeAt(console, 9, 3, std::string(51, ' '));
    writeAt(console, 9, 3, "Zeilenangabe für Seitenwechsel (30-500) :  "_dos);
    console.setColour(2, 0);
    printNumber(console, settings.linesPerPage);
    endLine(console);
    console.setColour(7, 0);
    // The answer is typed over the digits of the current value.
    console.moveTo(9, 47);
    const float answer = promptNumber(console, "", PromptForm::NewLine);
    // Both bounds are exclusive: 30 and 500 are taken, 29 and 501 keep the old page length, and so
    // does 0.
    if (answer != 0 && answer > 29 && answer < 501) settings.linesPerPage = answer;
}

void editReportHeader(TextConsole& console, Settings& settings) {
    writeAt(console, 12, 3, "Kopfzeile für die Stücklistenausgabe:"_dos);
    writeAt(console, 16, 3, "Zeile löschen = Del-Taste, Zeichen löschen = <-- Taste,"_dos);
    writeAt(console, 17, 1, "  Übernahme mit RETURN"_dos);
    // Blanks at the end are cut before editing, so the field starts with the text alone.
    std::string header = trimBlanks(settings.reportHeader, Trim::Right);
    std::string key;  // every ending key keeps the edited header
    editTextField(console, 14, 3, headerLength, header, key);
    settings.reportHeader = header;
    showTextField(console, 14, 3, headerLength, settings.reportHeader);
}

}  // namespace

// The file is written last, after all three answers. A FileFailure from saveSettings is not caught
// here; the program then keeps the new settings in memory while the old file stays as it was.
Screen showSettingsScreen(Program& program) {
    TextConsole& console = program.console;
    drawScreen(console, program.settings);
    askSourcePath(console, program.settings);
    askLinesPerPage(console, program.settings);
    editReportHeader(console, program.settings);
    saveSettings(program.workDir, program.settings);
    return Screen::MainMenu;
}
