#include "bom/finishing.h"

#include "bom/code_page_tables.h"
#include "console/field_reader.h"
#include "console/text_file.h"
#include "console/text_writer.h"
#include "platform/dos_names.h"
#include "platform/file_copy.h"

namespace {

constexpr std::string_view scratchName = "Ansi.TXT";

// A line of the list in the Windows character set, without '@', with CR LF.
std::string convertedLine(std::string line) {
    std::erase(line, '@');
    for (char& c : line) c = oemToAnsi(c);
    line += "\r\n";
    return line;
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
    TextFileWriter scratch(scratchPath);
    while (!atEnd(list)) scratch.write(convertedLine(readLine(list)));
    scratch.close();
    copyFileOver(scratchPath, listPath);
    reportCopy(program.console);
}
