#include "bom/finishing.h"

#include <utility>
#include <vector>

#include "console/text_writer.h"
#include "platform/dos_names.h"
#include "platform/file_io.h"
#include "platform/windows_codepage.h"

namespace {

constexpr std::string_view scratchName = "Ansi.TXT";

void reportCopy(TextConsole& console) {
    if (console.cursorColumn() != 1) endLine(console);
    printText(console, "        1 Datei(en) kopiert.");
    endLine(console);
}

}  // namespace

void oemToAnsiFile(Program& program, std::string_view dosFileName) {
    const std::filesystem::path filePath = resolveDosPath(program.workDir, dosFileName);
    const std::string converted = ansiText(readWholeFile(filePath));
    replaceFile(programPath(program, scratchName), converted, Durability::Cached);
    replaceFile(filePath, converted, Durability::Cached);
    reportCopy(program.console);
}

void finishLists(Program& program, std::span<PendingList> lists) {
    if (lists.empty()) return;
    std::vector<std::string> converted;
    converted.reserve(lists.size());
    const std::string* lastDosList = nullptr;
    for (PendingList& list : lists) {
        converted.push_back(list.charset == ListCharset::dos ? ansiText(list.text) : std::move(list.text));
        list.text = {};
        if (list.charset == ListCharset::dos) lastDosList = &converted.back();
    }
    std::vector<ReplacementFile> files;
    files.reserve(lists.size());
    for (std::size_t i = 0; i < lists.size(); ++i) {
        files.emplace_back(lists[i].path);
        files.back().write(converted[i]);
    }
    for (std::size_t i = 0; i < lists.size(); ++i) {
        files[i].commit(Durability::Cached);
        if (lists[i].charset == ListCharset::dos) reportCopy(program.console);
    }
    if (lastDosList) replaceFile(programPath(program, scratchName), *lastDosList, Durability::Cached);
}

namespace {

// A collection this large costs few writes, and is converted and written
// while it is still in the cache.
constexpr std::size_t writtenPiece = 256 * 1024;

void writeConverted(ConvertingList& list) {
    list.file.write(list.windowsText.text);
    list.windowsText.text.clear();
}

// ansiText reads its text line by line, and a piece that ends with CR LF ends
// its last line there (the CR's look past code 0 stops at the LF), so the
// pieces converted one by one give what the whole text converted gives.
void convertDosText(ConvertingList& list) {
    std::string& dos = list.dosText.text;
    if (dos.empty()) return;
    list.windowsText.text += ansiText(dos);
    dos.clear();
}

bool atLineEnd(const TextBuffer& text) { return text.text.empty() || text.text.ends_with("\r\n"); }

}  // namespace

void convertCollected(ConvertingList& list) {
    if (list.dosText.text.size() >= writtenPiece && atLineEnd(list.dosText)) convertDosText(list);
    if (list.windowsText.text.size() >= writtenPiece) writeConverted(list);
}

bool takeWindowsLines(ConvertingList& list) {
    if (!atLineEnd(list.dosText)) return false;
    convertDosText(list);
    return true;
}

void placeList(Program& program, ConvertingList& list) {
    convertDosText(list);
    writeConverted(list);
    list.file.commit(Durability::Cached);
    reportCopy(program.console);
}

void copyToScratch(Program& program, const std::filesystem::path& listPath) {
    // A piece at a time, so that a long list is not held whole once more;
    // replaced as the lists are, so that a run writing it at the same time
    // never mixes its text into this one.
    ReplacementFile scratch(programPath(program, scratchName));
    readInPieces(listPath, [&](std::string_view piece) { scratch.write(piece); });
    scratch.commit(Durability::Cached);
}
