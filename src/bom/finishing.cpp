#include "bom/finishing.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bom/code_page_tables.h"
#include "console/text_writer.h"
#include "platform/dos_names.h"
#include "platform/file_io.h"

namespace {

constexpr std::string_view scratchName = "Ansi.TXT";

void reportCopy(TextConsole& console) {
    if (console.cursorColumn() != 1) endLine(console);
    printText(console, "        1 Datei(en) kopiert.");
    endLine(console);
}

std::size_t countOf(std::string_view text, char wanted) {
    std::size_t count = 0;
    for (std::size_t at = text.find(wanted); at != std::string_view::npos; at = text.find(wanted, at + 1)) ++count;
    return count;
}

// Every byte's Windows form, and whether it stays in the text: '@' is left
// out of the lists, code 0 is no character of a text file.
struct AnsiTable {
    ByteMapping windows = dosToWindows;
    std::array<unsigned char, 256> kept{};
};

constexpr AnsiTable ansiTable = [] {
    AnsiTable table;
    table.kept.fill(1);
    table.kept['@'] = 0;
    table.kept[0] = 0;
    return table;
}();

// Whether none of the eight bytes of word needs more than copying: no CR,
// no code 0, no '@' and nothing above 127 (every byte the table changes is).
bool plainWord(std::uint64_t word) {
    constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    auto hasZeroByte = [](std::uint64_t w) { return ((w - ones) & ~w & highs) != 0; };
    return (word & highs) == 0 && !hasZeroByte(word) && !hasZeroByte(word ^ (ones * '\r')) &&
           !hasZeroByte(word ^ (ones * '@'));
}

}  // namespace

char oemToAnsi(char dosByte) { return mappedByte(dosToWindows, dosByte); }

std::string ansiText(std::string_view dosText) {
    // One pass over the bytes, giving what reading the text line by line
    // through a FieldReader and ending each line anew gives: the text ends at
    // a Ctrl-Z, code 0 is dropped, a CR and an LF directly after it (code 0
    // between them dropped) end a line, a lone LF stays in its line, and a
    // last line without its end gets CR LF.
    const std::string_view text = dosText.substr(0, dosText.find('\x1A'));
    // Room for every CR becoming CR LF and for a last line end.
    std::string converted(text.size() + countOf(text, '\r') + 2, '\0');
    char* out = converted.data();
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Most of a list is blanks, digits and letters: eight at a time.
        while (i + 8 <= text.size()) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + i, sizeof word);
            if (!plainWord(word)) break;
            std::memcpy(out, &word, sizeof word);
            out += sizeof word;
            i += sizeof word;
        }
        if (i == text.size()) break;
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\r') {
            *out++ = '\r';
            *out++ = '\n';
            std::size_t next = i + 1;
            while (next < text.size() && text[next] == '\0') ++next;
            if (next < text.size() && text[next] == '\n') i = next;
            lineStart = i + 1;
            continue;
        }
        *out = static_cast<char>(ansiTable.windows[c]);
        out += ansiTable.kept[c];
    }
    // A last line without its line end, unless it holds nothing but code 0.
    if (text.find_first_not_of('\0', lineStart) != std::string_view::npos) {
        *out++ = '\r';
        *out++ = '\n';
    }
    converted.resize(static_cast<std::size_t>(out - converted.data()));
    return converted;
}

void oemToAnsiFile(Program& program, std::string_view dosFileName) {
    const std::filesystem::path filePath = resolveDosPath(program.workDir, dosFileName);
    const std::string converted = ansiText(readWholeFile(filePath));
    writeWholeFile(programPath(program, scratchName), converted);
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
    if (lastDosList) writeWholeFile(programPath(program, scratchName), *lastDosList);
}
