/*
 * Reads a part-list export into program.parts, either chosen on the screen or given by name.
 * readPartList asks for the file and hands readSourceFile a way to ask for missing values;
 * readPartFile opens a named list and passes it to readExport. There the input is only read
 * forwards: the export line, then the header, whose headings fix the column layout, then one line
 * per part. A header without the needed headings is not refused at once but when the first part
 * line is cut.
 */
#include "bom/part_list.h"

#include <algorithm>
#include <utility>

#include "bom/design_reading.h"
#include "bom/source_choice.h"
#include "bom/source_listing.h"
#include "console/field_reader.h"
#include "console/frame.h"
#include "console/prompt.h"
#include "console/text_ops.h"
#include "console/text_writer.h"
#include "platform/codepage.h"
#include "platform/dos_names.h"
#include "platform/file_io.h"
#include "platform/failures.h"
#include "platform/windows_codepage.h"

namespace {

// What the DOS program's string functions said when a cut got a column of 0
// or a negative width from a header without the headings it needs.
FileFailure unusableLayout(const FieldReader& reader) {
    return {std::string("Unzulässiger Funktionsaufruf"_dos), reader.path().string()};
}

// A header without "Value" gives valueColumn 0 and so nameWidth -1, which is refused here before
// the cast could turn it into a huge length.
std::string_view leftPart(const FieldReader& reader, std::string_view line, int width) {
    if (width < 0) throw unusableLayout(reader);
    return line.substr(0, static_cast<std::size_t>(width));
}

// The width characters from the 1-based position start on (fewer at the end
// of the line, none beyond it).
std::string_view middlePart(const FieldReader& reader, std::string_view line, int start, int width) {
    // Start 0 stands for a heading that was not found. The test must come before the subtraction,
    // as -1 cast to size_t would pass for a position far beyond the line.
    if (start < 1 || width < 0) throw unusableLayout(reader);
    const auto from = static_cast<std::size_t>(start - 1);
    // A line that ends before the column gives an empty text; substr would throw for a start
    // beyond the end.
    if (from >= line.size()) return {};
    return line.substr(from, static_cast<std::size_t>(width));
}

std::string_view withoutTrailingBlanks(std::string_view text) {
    std::size_t length = text.size();
    while (length > 0 && text[length - 1] == ' ') --length;
    return text.substr(0, length);
}

void blankRows(TextConsole& console, int first, int last) {
    for (int row = first; row <= last; ++row) {
        console.moveTo(row, 1);
        console.write(std::string(screenColumns, ' '));
    }
}

// Lists the part lists and asks for one; none when the user names none.
std::optional<SourceChoice> chooseSourceFile(Program& program) {
    TextConsole& console = program.console;
    const std::string pattern = program.settings.sourcePath + "*.TXT";
    DirectoryListing listing = listDosDirectory(program.workDir, program.settings.sourcePath + "*");
    listing.names = partListNames(listing.names);
    showSourceListing(console, pattern, listing);
    if (listing.names.empty()) throw FileFailure("Datei nicht gefunden", (listing.directory / "*.TXT").string());
    console.moveTo(4, 1);
    console.write(std::string(21, ' '));
    showMessage(console, "Bitte nur Dateienname (max 8 Zeichen) ");
    return chooseSource(program, askSourceAnswer(console));
}

void showSourceName(TextConsole& console, std::string_view fileName) {
    console.clear();
    console.moveTo(2, 7);
    console.setColour(7, 0);
    console.write("Quellendatei: ");
    console.setColour(14, 0);
    console.write(fileName);
    console.setColour(7, 0);
}

// The next line that begins with prefix; the lines before it are skipped.
std::string lineStartingWith(FieldReader& reader, std::string_view prefix) {
    for (;;) {
        if (atEnd(reader)) throw FileFailure("Eingabe nach Dateiende", reader.path().string());
        const std::string_view line = readLineInPlace(reader);
        if (line.starts_with(prefix)) return std::string(line);
    }
}

// The name is cut first because missingValue is called with it. An answer from missingValue then
// goes through ansiToOem like an exported value, so it too is cut at '@' and trimmed.
PartEntry cutPartLine(const MissingValueSource& missingValue, const FieldReader& reader, std::string_view line,
                      const PartListColumns& columns) {
    PartEntry entry;
    entry.name = fitField(withoutTrailingBlanks(leftPart(reader, line, columns.nameWidth)), 9);
    entry.value = withoutTrailingBlanks(middlePart(reader, line, columns.valueColumn, columns.valueWidth));
    if (entry.value.empty()) entry.value = missingValue(entry.name);
    entry.package = withoutTrailingBlanks(middlePart(reader, line, columns.packageColumn, columns.packageWidth));
    ansiToOem(entry.value);
    ansiToOem(entry.package);
    return entry;
}

// True when the list holds more parts than the table.
bool readParts(Program& program, FieldReader& reader, const PartListColumns& columns, const PartReading& reading) {
    PartTable& parts = program.parts;
    // Ends at the end of the file or at a full table, so the return value tells the two apart:
    // exactly 1900 parts give false, 1901 give true with the last one unread.
    while (!atEnd(reader) && parts.count < PartTable::capacity) {
        const std::string_view line = readLineInPlace(reader);
        // Counted before the line is cut, so the number on the screen already includes the part
        // whose missing value is being asked for.
        ++parts.count;
        if (reading.showCount) showPartCount(program.console, parts.count);
        parts.part(parts.count) = cutPartLine(reading.missingValue, reader, line, columns);
    }
    return !atEnd(reader);
}

}  // namespace

// The label fills columns 65 to 74, so the count begins at 75; the blanks written there first wipe
// an earlier number.
void showPartCount(TextConsole& console, int count) {
    console.moveTo(2, 75);
    console.write("    ");
    console.moveTo(2, 65);
    console.write("Bauteile: ");
    console.moveTo(2, 75);
    printNumber(console, static_cast<float>(count));
}

// With Value at 10, Device at 25, Package at 40 and Library at 55, nameWidth is 9, valueWidth 25 -
// 10 - 1 = 14 and packageWidth 55 - 40 - 1 = 14. A missing heading leaves a 0 or a negative width,
// which leftPart and middlePart turn into a failure.
PartListColumns findColumns(std::string_view headerLine) {
    PartListColumns columns;
    columns.valueColumn = findText(headerLine, "Value");
    columns.deviceColumn = findText(headerLine, "Device");
    columns.packageColumn = findText(headerLine, "Package");
    columns.libraryColumn = findText(headerLine, "Library");
    columns.nameWidth = columns.valueColumn - 1;
    // A board with Value at 10 and Package at 25 gets the same valueWidth of 14, measured up to
    // Package.
    const int valueEnd = columns.deviceColumn != 0 ? columns.deviceColumn : columns.packageColumn;
    columns.valueWidth = valueEnd - columns.valueColumn - 1;
    columns.packageWidth = columns.libraryColumn - columns.packageColumn - 1;
    return columns;
}

bool readPartList(Program& program) {
    TextConsole& console = program.console;
    // 0 means not asked yet: writeReportLists asks for the factor when it finds 0, so a factor
    // from an earlier list is not carried over.
    program.orderFactor = 0;
    console.writeLine();
    blankRows(console, 5, 20);
    const std::optional<SourceChoice> choice = chooseSourceFile(program);
    if (!choice) return false;

    showSourceName(console, choice->dosName);
    const PartReading onScreen{[&](const std::string& partName) { return askMissingValue(console, partName); }, true};
    std::vector<std::string> warnings;
    // The table holds no more; a list that silently lacks parts would be a
    // wrong bill of materials.
    if (readSourceFile(program, *choice, onScreen, warnings))
        showMessage(console, "Nur die ersten 1900 Bauteile werden verarbeitet, die Liste hat mehr !");
    else if (!warnings.empty())
        showMessage(console, warnings.front());
    return true;
}

std::string partListFileName(const Program& program, std::string_view name) {
    return program.settings.sourcePath + std::string(name) + ".txt";
}

bool readPartFile(Program& program, std::string_view name, const PartReading& reading) {
    // EAGLE on Linux and macOS writes LF line ends; CR LF stays one line end.
    FieldReader reader(resolveDosPath(program.workDir, partListFileName(program, name)), LineEnds::CrLfOrLf,
                       typedInputLimit);
    // reportListNames builds the names of the finished lists from this.
    program.parts.sourceName = name;
    return readExport(program, reader, reading);
}

bool readExport(Program& program, FieldReader& reader, const PartReading& reading) {
    PartTable& parts = program.parts;
    // The entries are made once and reused by later lists. Only those numbered 1 to count belong
    // to the current list; part() does not check its number.
    if (parts.entries.size() < PartTable::capacity) parts.entries.resize(PartTable::capacity);
    // Reset before the header is looked for, so a file that turns out to be no export leaves no
    // parts of the previous list counted.
    parts.count = 0;
    parts.exportLine = trimBlanks(lineStartingWith(reader, "Exported "), Trim::Right);
    // The search goes on after the export line, so a "Part " line above it is not taken for the
    // header.
    const PartListColumns columns = findColumns(lineStartingWith(reader, "Part "));
    readLineInPlace(reader);  // the line under the header
    return readParts(program, reader, columns, reading);
}

std::string askSourceAnswer(TextConsole& console) {
    return promptText(console, " Quell-Datei -> ", PromptForm::NewLine);
}

// Both rows are blanked over columns 7 to 54 first, so that a longer question or answer for the
// part before leaves no remains.
std::string askMissingValue(TextConsole& console, std::string_view partName) {
    const std::string blanks(48, ' ');
    console.moveTo(4, 7);
    console.write(blanks);
    console.moveTo(5, 7);
    console.write(blanks);
    console.moveTo(4, 7);
    console.write("Bauteil " + std::string(partName) + " ohne Value !");
    console.moveTo(5, 7);
    return promptText(console, "Value eingeben ? ", PromptForm::NewLine);
}

void ansiToOem(std::string& text) {
    // Blanks before the '@' are trimmed too: "100n @X" is the value 100n,
    // which its group and the article file know, not "100n ".
    std::size_t end = std::min(text.find('@'), text.size());
    // For "  100n @X" the '@' is at 7, so end goes from 7 to 6 and first to 2. Text with nothing
    // but blanks before the '@' ends with first equal to end and becomes empty.
    std::size_t first = 0;
    while (first < end && text[first] == ' ') ++first;
    while (end > first && text[end - 1] == ' ') --end;
    // The tail goes first: end counts from the start of the uncut text and would be wrong once the
    // leading blanks were erased.
    text.erase(end);
    text.erase(0, first);
    for (char& c : text) c = mappedByte(windowsToDos, c);
}
