#include "bom/finishing.h"

#include <algorithm>
#include <array>
#include <utility>

#include "console/field_reader.h"
#include "console/text_file.h"
#include "console/text_writer.h"
#include "platform/dos_names.h"
#include "platform/file_copy.h"

namespace {

constexpr std::string_view scratchName = "Ansi.TXT";

std::string convertedLine(std::string_view line) {
    std::string converted;
    converted.reserve(line.size() + 2);
    for (char c : line)
        if (c != '@') converted += oemToAnsi(c);
    converted += "\r\n";
    return converted;
}

void reportCopy(TextConsole& console) {
    if (console.cursorColumn() != 1) endLine(console);
    printText(console, "        1 Datei(en) kopiert.");
    endLine(console);
}

}  // namespace

char oemToAnsi(char dosByte) {
    static constexpr std::array<std::pair<unsigned char, unsigned char>, 9> dosToWindows{{
        {0xE6, 0xB5},  // µ
        {0x84, 0xE4},  // ä
        {0x94, 0xF6},  // ö
        {0x81, 0xFC},  // ü
        {0x8E, 0xC4},  // Ä
        {0x99, 0xD6},  // Ö
        {0xA7, 0xB0},  // ° as the part-list reader stored it
        {0x9A, 0xDC},  // Ü
        {0xE1, 0xDF},  // ß
    }};
    const auto byte = static_cast<unsigned char>(dosByte);
    const auto found = std::find_if(dosToWindows.begin(), dosToWindows.end(),
                                    [byte](const auto& pair) { return pair.first == byte; });
    return found == dosToWindows.end() ? dosByte : static_cast<char>(found->second);
}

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
