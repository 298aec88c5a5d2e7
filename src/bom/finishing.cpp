#include "bom/finishing.h"

#include "bom/code_page_tables.h"
#include "console/field_reader.h"
#include "console/text_writer.h"
#include "platform/dos_names.h"
#include "platform/file_copy.h"
#include "platform/file_io.h"

namespace {

constexpr std::string_view scratchName = "Ansi.TXT";

// The whole list in the Windows character set, line by line: without '@',
// each line ending in CR LF.
std::string convertedText(FieldReader& list) {
    std::string converted;
    while (!atEnd(list)) {
        std::string line = readLine(list);
        std::erase(line, '@');
        for (char& c : line) c = oemToAnsi(c);
        converted += line;
        converted += "\r\n";
    }
    return converted;
}

void reportCopy(TextConsole& console) {
    if (console.cursorColumn() != 1) endLine(console);
    printText(console, "        1 Datei(en) kopiert.");
    endLine(console);
}

}  // namespace

char oemToAnsi(char dosByte) { return mappedByte(dosToWindows, dosByte); }

void oemToAnsiFile(Program& program, std::string_view dosFileName) {
    const std::filesystem::path listPath = resolveDosPath(program.workDir, dosFileName);
    FieldReader list(listPath);
    const std::filesystem::path scratchPath = resolveDosPath(program.workDir, scratchName);
    writeWholeFile(scratchPath, convertedText(list));
    copyFileOver(scratchPath, listPath);
    reportCopy(program.console);
}
