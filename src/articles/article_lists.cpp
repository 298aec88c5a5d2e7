#include "articles/article_lists.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "articles/article_file.h"
#include "articles/article_list_writer.h"
#include "articles/line_sort.h"
#include "articles/sort_line.h"
#include "bom/finishing.h"
#include "console/frame.h"
#include "console/prompt.h"
#include "console/text_file.h"
#include "console/text_writer.h"
#include "platform/codepage.h"
#include "platform/dos_names.h"
#include "platform/file_io.h"
#include "platform/read_buffer.h"
#include "platform/replacement_file.h"

namespace {

constexpr std::string_view unsortedName = "ARTIKEL3.DAT";
constexpr std::string_view sortedName = "Artikel3.sor";
constexpr std::string_view listNames[] = {"ArtiDru1.txt", "ArtiDru2.txt", "ArtiDru3.txt"};

// Records taken from the article file in one read: large enough that the
// reads cost nothing next to the formatting, small enough to stay in cache.
constexpr int recordsPerRead = 2048;

void lineAt7(TextConsole& console, std::string_view text) {
    tabTo(console, 7);
    printText(console, text);
    endLine(console);
}

// True for J, false for N; other keys are ignored. The colour stays 14 on 0
// for everything the run shows below the question.
bool askToWrite(TextConsole& console) {
    console.resetTextWindow();
    console.clear();
    console.moveTo(3, 3);
    console.setColour(7, 0);
    lineAt7(console, "Aus der Arikel-Datei werden 3 zur Ausgabe stehende Artikeldateien");
    lineAt7(console, "erstellt.");
    endLine(console);
    lineAt7(console, "ArtiDru1.txt (Nummer, Gehäuse, Wert, Lager-Ort, Art.Bez.1)"_dos);
    lineAt7(console, "ArtiDru2.txt (Nummer, Gehäuse, Wert, Menge, Preis, L-Ort, Lief....)"_dos);
    lineAt7(console, "ArtiDru3.txt (1 + 2 + weitere Felder)");
    endLine(console);
    tabTo(console, 7);
    printText(console, "Druckdateien erstellen ? ");
    console.setColour(14, 0);
    printText(console, "(J/N)");
    endLine(console);
    for (;;) {
        const std::string key = readKey(console);
        if (key == "J" || key == "j") return true;
        if (key == "N" || key == "n") return false;
    }
}

// The lines of the intermediate file, the order the sort puts them in, and
// the numbers of each line as they read back, which spare the lists from
// parsing them again.
struct SortedLines {
    TextLines lines;
    std::vector<SortLineNumbers> numbers;
    std::vector<std::uint32_t> order;
};

// Every record's line, in record order. The tag is not checked. The record
// buffer holds the last record afterwards, as after reading them one by one;
// the others are only viewed where they were read.
SortedLines collectSortLines(Program& program) {
    ArticleFile file = openArticleFile(program.workDir);
    const int count = articleCount(file);
    SortedLines sorted;
    TextLines& lines = sorted.lines;
    lines.ends.reserve(static_cast<std::size_t>(count));
    lines.text.reserve(static_cast<std::size_t>(count) * 160);
    sorted.numbers.resize(static_cast<std::size_t>(count));
    const ReadBuffer records = makeReadBuffer(static_cast<std::size_t>(std::min(count, recordsPerRead)) * articleRecordSize);
    for (int first = 1; first <= count; first += recordsPerRead) {
        const int last = std::min(count, first + recordsPerRead - 1);
        readArticleRange(file, first, last, records.get());
        for (int n = first; n <= last; ++n) {
            const std::span<const char, articleRecordSize> bytes(
                records.get() + static_cast<std::size_t>(n - first) * articleRecordSize, articleRecordSize);
            appendSortLine(lines.text, viewArticle(bytes), sorted.numbers[static_cast<std::size_t>(n - 1)]);
            lines.ends.push_back(lines.text.size());
            if (n == count) program.recordBuffer = decodeArticle(bytes);
        }
    }
    closeArticleFile(file);
    return sorted;
}

// "Ar3-" + minutes + seconds + ".dat" of the current time.
std::string copyName(const Program& program) {
    const std::string time = systemTime(program.clock);  // hh:mm:ss
    return "Ar3-" + time.substr(3, 2) + time.substr(6, 2) + ".dat";
}

void reportStep(TextConsole& console, const std::string& text) {
    printText(console, text);
    endLine(console);
}

// Sorted lines collected into pieces this large cost few writes and stay in
// the cache while they are written.
constexpr std::size_t sortedPiece = 1 << 20;

// The lines in their sorted order, a piece at a time, so that the sorted
// text is never held whole beside the unsorted one.
void writeSortedFile(const std::filesystem::path& path, const SortedLines& sorted) {
    InPlaceFile file(path);
    std::string piece;
    piece.reserve(sortedPiece);
    const std::vector<std::uint32_t>& order = sorted.order;
    for (std::size_t i = 0; i < order.size(); ++i) {
        prefetchAhead(sorted.lines, order, i);
        const std::string_view line = lineAt(sorted.lines, order[i]);
        if (piece.size() + line.size() > sortedPiece) {
            file.write(piece);
            piece.clear();
        }
        piece.append(line);
    }
    file.write(piece);
    file.finish();
}

// The unsorted file, its time-named copy and the sorted file, each step
// reported with a line where the DOS commands printed theirs. The lines and
// their order are kept for the lists.
SortedLines writeIntermediateFiles(Program& program) {
    SortedLines sorted = collectSortLines(program);
    const std::string& text = sorted.lines.text;
    writeWholeFile(resolveDosPath(program.workDir, unsortedName), text);
    // The copy is made from the text just written, which is still in memory;
    // two runs in the same second write the same name, so it is replaced.
    replaceFile(resolveDosPath(program.workDir, copyName(program)), text, Durability::Cached);
    reportStep(program.console, "        1 Datei(en) kopiert.");
    sorted.order = sortedOrder(sorted.lines);
    writeSortedFile(resolveDosPath(program.workDir, sortedName), sorted);
    reportStep(program.console, "        " + std::to_string(sorted.order.size()) + " Zeile(n) sortiert.");
    return sorted;
}

// The lists from the lines in their sorted order, each line giving the
// article that a reader of the sorted file would read from it.
void writeLists(Program& program, const SortedLines& sorted) {
    const ArticleListPaths paths{resolveDosPath(program.workDir, listNames[0]),
                                 resolveDosPath(program.workDir, listNames[1]),
                                 resolveDosPath(program.workDir, listNames[2])};
    ArticleListState lists(paths, program.clock, program.today, program.settings.linesPerPage);
    startArticleLists(lists);
    writeArticleEntries(lists, {sorted.lines, sorted.numbers, sorted.order}, resolveDosPath(program.workDir, sortedName));
    finishArticleLists(lists);
    // Converted as they were written; in their places one after the other,
    // each with the line of the DOS copy that converted it.
    for (ConvertingList* list : {&lists.shortList, &lists.stockList, &lists.fullList}) placeList(program, *list);
    copyToScratch(program, paths.fullList);
}

}  // namespace

Screen writeArticleLists(Program& program) {
    TextConsole& console = program.console;
    if (askToWrite(console)) {
        const SortedLines sorted = writeIntermediateFiles(program);
        endLine(console);
        promptNumber(console, "  sortiert !", PromptForm::NewLine);  // the answer only confirms
        writeLists(program, sorted);
    }
    console.resetTextWindow();
    return Screen::ArticleMenu;
}
