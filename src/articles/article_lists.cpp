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
#include "articles/number_order.h"
#include "articles/sorted_file.h"
#include "articles/sort_line.h"
#include "bom/finishing.h"
#include "console/field_reader.h"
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

// "Ar3-" + minutes + seconds + ".dat" of the current time.
std::string copyName(const Program& program) {
    const std::string time = systemTime(program.clock);  // hh:mm:ss
    return "Ar3-" + time.substr(3, 2) + time.substr(6, 2) + ".dat";
}

void reportStep(TextConsole& console, const std::string& text) {
    printText(console, text);
    endLine(console);
}

// What writing the intermediate file leaves for the sort: each record's key
// and the length of its line.
struct UnsortedLines {
    NumberKeys keys;
    std::vector<std::uint16_t> lengths;  // by record
    FileVersion version;                 // of the unsorted file as written
};

// The article file read a piece at a time, each record viewed where it was
// read and handed to take. The record buffer holds the last record
// afterwards, as after reading them one by one.
template <class Take>
void forEachArticle(Program& program, ArticleFile& file, Take&& take) {
    const int count = articleCount(file);
    const ReadBuffer records = makeReadBuffer(static_cast<std::size_t>(std::min(count, recordsPerRead)) * articleRecordSize);
    for (int first = 1; first <= count; first += recordsPerRead) {
        const int last = std::min(count, first + recordsPerRead - 1);
        readArticleRange(file, first, last, records.get());
        for (int n = first; n <= last; ++n) {
            const std::span<const char, articleRecordSize> bytes(
                records.get() + static_cast<std::size_t>(n - first) * articleRecordSize, articleRecordSize);
            take(viewArticle(bytes));
            if (n == count) program.recordBuffer = decodeArticle(bytes);
        }
    }
}

// Pieces of the unsorted file collected up to this size cost few writes and
// stay in the cache while they are written.
constexpr std::size_t filePiece = 1 << 20;

// Every record's line, in record order, into the unsorted file and its
// time-named copy at once, a piece at a time, so that neither is held whole.
// Two runs in the same second write the same copy, so it is replaced. The
// tag is not checked.
UnsortedLines writeUnsortedFiles(Program& program, ArticleFile& file) {
    InPlaceFile unsorted(resolveDosPath(program.workDir, unsortedName));
    ReplacementFile copy(resolveDosPath(program.workDir, copyName(program)));
    const auto count = static_cast<std::size_t>(articleCount(file));
    UnsortedLines lines;
    lines.keys.entries.reserve(count);
    lines.keys.tails.reserve(count);
    lines.lengths.reserve(count);
    std::string piece;
    piece.reserve(filePiece + 4096);
    forEachArticle(program, file, [&](const ArticleView& article) {
        const std::size_t start = piece.size();
        appendSortLine(piece, article);
        lines.lengths.push_back(static_cast<std::uint16_t>(piece.size() - start));
        addNumberKey(lines.keys, sortLineText(article.articleNumber));
        if (piece.size() >= filePiece) {
            unsorted.write(piece);
            copy.write(piece);
            piece.clear();
        }
    });
    unsorted.write(piece);
    copy.write(piece);
    lines.version = unsorted.finish();
    copy.commit(Durability::Cached);
    return lines;
}

// The order of the lines by article number.
NumberOrder orderLines(Program& program, ArticleFile& file, UnsortedLines& unsorted) {
    if (!unsorted.keys.overlong) return orderByNumber(std::move(unsorted.keys));
    // A number with quotes that does not fit a key: the numbers are read
    // again and compared whole.
    unsorted.keys = {};
    std::vector<std::string> numbers;
    forEachArticle(program, file,
                   [&](const ArticleView& article) { numbers.emplace_back(sortLineText(article.articleNumber)); });
    return orderByNumber(numbers);
}

// The sorted file as it was written: the length of each line and the
// version of the file.
struct SortedFile {
    std::vector<std::uint16_t> lengths;
    FileVersion version;
};

// The unsorted file, its time-named copy and the sorted file, each step
// reported with a line where the DOS commands printed theirs.
SortedFile writeIntermediateFiles(Program& program) {
    SortedPlaces places;
    UnsortedLines unsorted;
    {
        ArticleFile file = openArticleFile(program.workDir);
        const FileLock lock = lockArticleFile(file, LockMode::Shared);
        unsorted = writeUnsortedFiles(program, file);
        reportStep(program.console, "        1 Datei(en) kopiert.");
        places = placeLines(orderLines(program, file, unsorted), unsorted.lengths);
        closeArticleFile(file);
    }
    const FileVersion sorted = writeSortedFile(resolveDosPath(program.workDir, unsortedName),
                                               resolveDosPath(program.workDir, sortedName), places, unsorted.lengths,
                                               unsorted.version);
    reportStep(program.console, "        " + std::to_string(places.lengths.size()) + " Zeile(n) sortiert.");
    return {std::move(places.lengths), sorted};
}

// The articles of the sorted file, line by line. A file that is not the one
// just sorted (changed while the run waited) is read whole as it is.
void writeEntriesFromSortedFile(ArticleListState& lists, const std::filesystem::path& path, const SortedFile& written) {
    const FileForReading sorted(path);
    if (sorted.version() != written.version) {
        FieldReader reader = FieldReader::fromText(readWholeFile(path), LineEnds::CrLf, path);
        while (!atEnd(reader)) writeArticleEntry(lists, readSortLine(reader));
        return;
    }
    const std::vector<std::uint16_t>& lengths = written.lengths;
    forEachLine(sorted, lengths.size(), [&](std::size_t place) { return lengths[place]; },
                [&](std::size_t, std::string_view line) { writeArticleLine(lists, line, path); });
}

// The lists from the sorted file, in its order.
void writeLists(Program& program, const SortedFile& sorted) {
    const ArticleListPaths paths{resolveDosPath(program.workDir, listNames[0]),
                                 resolveDosPath(program.workDir, listNames[1]),
                                 resolveDosPath(program.workDir, listNames[2])};
    ArticleListState lists(paths, program.clock, program.today, program.settings.linesPerPage);
    startArticleLists(lists);
    writeEntriesFromSortedFile(lists, resolveDosPath(program.workDir, sortedName), sorted);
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
        const SortedFile sorted = writeIntermediateFiles(program);
        endLine(console);
        promptNumber(console, "  sortiert !", PromptForm::NewLine);  // the answer only confirms
        writeLists(program, sorted);
    }
    console.resetTextWindow();
    return Screen::ArticleMenu;
}
