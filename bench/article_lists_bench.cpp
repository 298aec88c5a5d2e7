// The article print files ("D" in the article menu) over article files of
// 10,000 and 100,000 records: the whole run from the answer J to the return
// to the article menu, through the screen code (a Program over a
// ScriptTerminal), against an I/O floor measured in the same process (the
// article file read once, every file the run leaves behind written once at
// its size) and its peak memory beside the article file's size. Each size
// runs in a child process of its own, so the peak of one size does not
// carry over into the next.
//
// The columns right of "|" split the run: the article file read and made
// into the intermediate lines, the in-memory sort (the order of the lines),
// and the three lists read back from the lines in that order, written,
// converted and put in place, each timed on its own; the rest (writing the
// intermediate file, its copy and the sorted file, Ansi.TXT, the screen) as
// the difference. Each figure is the
// best of its repetitions, so the split is approximate.
//
// Usage: article_lists_bench [record count ...]   (default: 10000 100000)

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/program.h"
#include "articles/article_file.h"
#include "articles/article_list_writer.h"
#include "articles/article_lists.h"
#include "articles/line_sort.h"
#include "articles/sort_line.h"
#include "bom/finishing.h"
#include "platform/codepage.h"
#include "platform/read_buffer.h"
#include "platform/script_terminal.h"

#include "bench_support.h"

namespace fs = std::filesystem;

namespace {

constexpr unsigned seed = 20060624;
const char* const leftFiles[] = {"ARTIKEL3.DAT", "Ar3-3005.dat", "Artikel3.sor", "ArtiDru1.txt",
                                 "ArtiDru2.txt", "ArtiDru3.txt", "Ansi.TXT"};

// Articles in the order they were entered, numbered at random, with the
// fields a stocked component has: packages, values, descriptions with
// umlauts, one to three suppliers, prices, quantities, a location.
void makeArticleFile(const fs::path& path, int records, std::mt19937& random) {
    const char* packages[] = {"0805", "0603", "1206", "0207/10", "SOT23", "TO92", "DIL08", "SO08"};
    const char* units[] = {"R", "k", "M", "n", "p", "µ"};
    bench::writeArticleFile(path, records, [&](int r) {
        ArticleRecord a = blankArticle();
        a.tag = "ST29";
        a.articleNumber = std::to_string(1 + random() % 999999);
        a.package1 = packages[random() % 8];
        a.value1 = std::to_string(1 + random() % 999) + std::string(units[random() % 5]);
        a.description1 = std::string("Bauteil für Gehäuse "_dos) + a.package1;
        a.description2 = "Los " + std::to_string(r);
        a.assemblyPrice = static_cast<float>(random() % 100) / 100.0f;
        a.supplier1 = "Reichelt";
        a.orderNumber1 = "R-" + std::to_string(r);
        a.price1 = static_cast<float>(random() % 10000) / 100.0f;
        if (r % 2 == 0) {
            a.supplier2 = "Bürklin"_dos;
            a.orderNumber2 = "B" + std::to_string(r);
            a.price2 = a.price1 * 1.1f;
        }
        if (r % 5 == 0) {
            a.supplier3 = "Conrad";
            a.orderNumber3 = "C" + std::to_string(r);
            a.price3 = a.price1 * 1.3f;
        }
        a.quantity = static_cast<float>(static_cast<int>(random() % 2000) - 100);
        a.location = "R" + std::to_string(random() % 100);
        a.changeDate = "24.06.06";
        return a;
    });
}

struct BenchProgram {
    explicit BenchProgram(const fs::path& workDir) : program(terminal, fixedClock(2006, 6, 24, 14, 30, 5), workDir) {
        program.today = "24.06.2006";
        program.settings.linesPerPage = 60;
    }
    ScriptTerminal terminal;
    Program program;
};

void runOnce(const fs::path& workDir) {
    BenchProgram bench(workDir);
    bench.terminal.type("J\r");
    if (writeArticleLists(bench.program) != Screen::ArticleMenu || !bench.terminal.scriptDone())
        throw std::runtime_error("the run did not take its keys");
}

// The intermediate lines of every record with their numbers, as the run
// collects them.
struct CollectedLines {
    TextLines lines;
    std::vector<SortLineNumbers> numbers;
};

CollectedLines collectLines(const fs::path& workDir, int records) {
    ArticleFile file = openArticleFile(workDir);
    const ReadBuffer bytes = makeReadBuffer(static_cast<std::size_t>(records) * articleRecordSize);
    readArticleRange(file, 1, records, bytes.get());
    CollectedLines collected;
    TextLines& lines = collected.lines;
    lines.text.reserve(static_cast<std::size_t>(records) * 160);
    collected.numbers.resize(static_cast<std::size_t>(records));
    for (int n = 0; n < records; ++n) {
        const char* record = bytes.get() + static_cast<std::size_t>(n) * articleRecordSize;
        appendSortLine(lines.text, viewArticle(std::span<const char, articleRecordSize>(record, articleRecordSize)),
                       collected.numbers[static_cast<std::size_t>(n)]);
        lines.ends.push_back(lines.text.size());
    }
    return collected;
}

// The three lists from the lines in their sorted order, as the run writes
// them after the confirmation.
void writeListsOnce(const fs::path& workDir, const CollectedLines& collected, const std::vector<std::uint32_t>& order) {
    BenchProgram bench(workDir);
    ArticleListState lists({workDir / "ArtiDru1.txt", workDir / "ArtiDru2.txt", workDir / "ArtiDru3.txt"},
                           bench.program.clock, bench.program.today, bench.program.settings.linesPerPage);
    startArticleLists(lists);
    writeArticleEntries(lists, {collected.lines, collected.numbers, order}, workDir / "Artikel3.sor");
    finishArticleLists(lists);
    for (ConvertingList* list : {&lists.shortList, &lists.stockList, &lists.fullList}) placeList(bench.program, *list);
}

// What no run can do without: read the article file once, write every file
// it leaves behind once, in the buffer size the program's text files use.
void ioFloor(const fs::path& workDir, const std::vector<std::uintmax_t>& sizes) {
    bench::readPlainly(workDir / "StArti32.txt");
    bench::writeFloorFiles(workDir, sizes);
}

struct Figures {
    double runSeconds = 0;
    double floorSeconds = 0;
    double linesSeconds = 0;
    double sortSeconds = 0;
    double listsSeconds = 0;
    long peakKilobytes = 0;
    std::uintmax_t writtenBytes = 0;
    std::uintmax_t largestFile = 0;
};

// In the child: the first run makes the files (and warms the page cache),
// then runs and floors alternate; the best of each counts. The parts timed
// on their own follow. The peak is taken from a child of its own that only
// runs once, so these extra steps do not count towards it.
Figures measure(const fs::path& workDir, int records, int repetitions) {
    Figures figures;
    runOnce(workDir);
    std::vector<std::uintmax_t> sizes;
    for (const char* name : leftFiles) {
        sizes.push_back(fs::file_size(workDir / name));
        figures.writtenBytes += sizes.back();
        figures.largestFile = std::max(figures.largestFile, sizes.back());
    }
    figures.runSeconds = figures.floorSeconds = figures.linesSeconds = figures.sortSeconds = figures.listsSeconds = 1e9;
    for (int i = 0; i < repetitions; ++i) {
        bench::keepBest(figures.floorSeconds, [&] { ioFloor(workDir, sizes); });
        bench::keepBest(figures.runSeconds, [&] { runOnce(workDir); });
    }
    for (int i = 0; i < repetitions; ++i) {
        CollectedLines lines;
        bench::keepBest(figures.linesSeconds, [&] { lines = collectLines(workDir, records); });
        std::vector<std::uint32_t> order;
        bench::keepBest(figures.sortSeconds, [&] { order = sortedOrder(lines.lines); });
        bench::keepBest(figures.listsSeconds, [&] { writeListsOnce(workDir, lines, order); });
    }
    return figures;
}

// The run's own peak: a child that only runs the operation once.
struct OneRun {
    long peakKilobytes = 0;
};

Figures measureInChild(const fs::path& workDir, int records, int repetitions) {
    Figures figures = bench::inChildProcess<Figures>("article_lists_bench",
                                                     [&] { return measure(workDir, records, repetitions); });
    figures.peakKilobytes = bench::inChildProcess<OneRun>("article_lists_bench", [&] {
                                runOnce(workDir);
                                return OneRun{};
                            }).peakKilobytes;
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runBench("article_lists_bench", [&] {
        const bench::ScratchDirectory scratch("article-lists-bench");
        const fs::path& workDir = scratch.path;
        std::mt19937 random(seed);
        std::printf("article print files (D): whole run J to the article menu; best of several runs each\n");
        std::printf("%9s %9s %9s %7s %9s %10s %11s | %8s %8s %8s %8s\n", "articles", "run ms", "floor ms", "ratio",
                    "peak MB", "file MB", "written MB", "lines", "sort", "lists", "rest");
        for (const int records : bench::recordCounts(argc, argv, {10'000, 100'000})) {
            makeArticleFile(workDir / "StArti32.txt", records, random);
            const Figures figures = measureInChild(workDir, records, records >= 100'000 ? 7 : 15);
            const double articleMegabytes = static_cast<double>(fs::file_size(workDir / "StArti32.txt")) / (1 << 20);
            const double rest =
                figures.runSeconds - figures.linesSeconds - figures.sortSeconds - figures.listsSeconds;
            std::printf("%9d %9.2f %9.2f %7.2f %9.1f %10.1f %11.1f | %8.2f %8.2f %8.2f %8.2f\n", records,
                        figures.runSeconds * 1e3, figures.floorSeconds * 1e3,
                        figures.runSeconds / figures.floorSeconds,
                        static_cast<double>(figures.peakKilobytes) / 1024.0, articleMegabytes,
                        static_cast<double>(figures.writtenBytes) / (1 << 20), figures.linesSeconds * 1e3,
                        figures.sortSeconds * 1e3, figures.listsSeconds * 1e3, rest * 1e3);
            std::fflush(stdout);
        }
    });
}
