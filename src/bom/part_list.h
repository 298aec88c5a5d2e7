#pragma once
// Reading an EAGLE part-list export into the PartTable: the choice of the
// file in the source directory, the column layout from the header line, one
// PartEntry per part line, values and packages turned from Windows-1252 into
// the DOS code page.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/program.h"
#include "console/field_reader.h"
#include "console/text_console.h"

// Character positions (from 1; 0 when the heading is missing) found in the
// header line, and the widths of the columns taken from a part line. Each
// width leaves out the blank in front of the next column.
struct PartListColumns {
    int valueColumn = 0;
    int deviceColumn = 0;
    int packageColumn = 0;
    int libraryColumn = 0;
    int nameWidth = 0;
    int valueWidth = 0;
    int packageWidth = 0;
};

// The layout of a header line ("Part     Value ..."). Boards have no Device
// column; the value then runs up to the package.
PartListColumns findColumns(std::string_view headerLine);

// Lets the user choose a part list of the source directory (an EAGLE export
// or a KiCad design) and reads it into program.parts. False when no name was given: nothing was read and the
// main menu comes next. Every failure (no part list in the directory, a file
// that is missing or is no export, a header that gives no usable layout) is
// a FileFailure; no file stays open. A list of more than 1900 parts is read
// up to the 1900th and the status bar says so.
bool readPartList(Program& program);

// The part list's file: sourcePath + name + ".txt" (a DOS name).
std::string partListFileName(const Program& program, std::string_view name);

// Where the value of a part without one comes from: the question on the
// screen, or answers given beforehand. Called with the part's 9-character
// name field; what it gives is taken as typed.
using MissingValueSource = std::function<std::string(const std::string& partName)>;

// How a part list is read: on the screen, with the part count shown on row
// 2 and the missing values asked, or for a command without one.
struct PartReading {
    MissingValueSource missingValue;
    bool showCount = true;
};

// Reads the part list name (as typed, without extension) of the source
// directory into program.parts. True when the list holds more than the 1900
// parts the table takes. Failures as for readPartList.
bool readPartFile(Program& program, std::string_view name, const PartReading& reading);

// The reading once the export is open: the export line, the header, the
// parts into program.parts, as readPartFile; reader takes lone LFs as line
// ends.
bool readExport(Program& program, FieldReader& reader, const PartReading& reading);

// " Quell-Datei -> " at the cursor; the answer as typed.
std::string askSourceAnswer(TextConsole& console);

// The part count on row 2 ("Bauteile: " and the count) while a list is read.
void showPartCount(TextConsole& console, int count);

// Asks at rows 4 and 5 for the value of the part partName (its 9-character
// name field); whatever is typed, also nothing, is the answer.
std::string askMissingValue(TextConsole& console, std::string_view partName);

// A value or package from the export: cut at the first '@', blanks at both
// ends of what is left removed, the Windows umlauts, 'µ' and '°' turned into
// DOS codes.
void ansiToOem(std::string& text);
