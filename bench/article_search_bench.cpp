// The article search and the stock movement's scan over article files of
// 100,000 and 1,000,000 records with one match near the end, each against
// one plain sequential read of the same file in the same process (1 MiB
// reads from the page cache), and the ratio of the two. Both screens run
// whole through a ScriptTerminal: the search text, the key at "Ende der
// Artikel-Datei" and the empty text that leaves; the stock movement's text,
// its record shown with its neighbours, Esc. Best of several runs each.
//
// Usage: article_search_bench [record count ...]   (default: 100000 1000000)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/program.h"
#include "articles/article_file.h"
#include "articles/article_search.h"
#include "articles/stock_movement.h"
#include "console/text_ops.h"
#include "platform/keys.h"
#include "platform/script_terminal.h"

#include "bench_support.h"

namespace fs = std::filesystem;

namespace {

constexpr unsigned seed = 20060624;
// Found once, near the end. Many values and descriptions share its first
// characters, so the search cannot skip a record on its first byte.
constexpr const char* searchedText = "BC337-40";

ArticleRecord benchArticle(int r, std::mt19937& random) {
    static const char* values[] = {"10k", "4k7", "100n", "BC337-25", "BC338", "BC547B", "1N4148", "470u/16V",
                                   "BC33", "22p", "LM358", "BC327-40"};
    static const char* descriptions[] = {"Widerstand Metallschicht 1%", "Kondensator keramisch",
                                         "Transistor NPN BC33x", "Diode Si 100 V", "Elko radial 105 Grad",
                                         "Operationsverstaerker BC", "Transistor PNP BC327-40"};
    ArticleRecord record = blankArticle();
    record.tag = "ST29";
    record.articleNumber = fitField(std::to_string(100000 + r), 13);
    record.package1 = fitField("0207/10", 14);
    record.value1 = fitField(values[random() % std::size(values)], 14);
    record.value2 = fitField(values[random() % std::size(values)], 14);
    record.description1 = fitField(descriptions[random() % std::size(descriptions)], 30);
    record.supplier1 = fitField("Reichelt", 15);
    record.orderNumber1 = fitField("B-" + std::to_string(r), 15);
    record.price1 = static_cast<float>(r % 100) / 10.0f;
    record.quantity = static_cast<float>(r % 1000);
    record.location = fitField("A" + std::to_string(r % 100), 5);
    return record;
}

// The match is record count - 5; it is found by its description in the
// search and by its order number in the stock movement.
void makeArticleFile(const fs::path& path, int records) {
    std::mt19937 random(seed);
    bench::writeArticleFile(path, records, [&](int r) {
        ArticleRecord record = benchArticle(r, random);
        if (r == records - 5) {
            record.description1 = fitField(std::string("Transistor ") + searchedText, 30);
            record.orderNumber2 = fitField(searchedText, 15);
        }
        return record;
    });
}

struct BenchProgram {
    explicit BenchProgram(const fs::path& workDir) : program(terminal, fixedClock(2006, 6, 24), workDir) {
        program.today = "24.06.2006";
    }
    ScriptTerminal terminal;
    Program program;
};

void searchOnce(const fs::path& workDir) {
    BenchProgram bench(workDir);
    bench.terminal.type(std::string(searchedText) + "\r");
    bench.terminal.type(" ");   // the key at "Ende der Artikel-Datei"
    bench.terminal.type("\r");  // the empty text
    if (searchArticles(bench.program) != Screen::ArticleMenu || !bench.terminal.scriptDone())
        throw std::runtime_error("the search did not take its keys");
}

void stockScanOnce(const fs::path& workDir) {
    BenchProgram bench(workDir);
    bench.terminal.type(std::string(searchedText) + "\r");
    bench.terminal.press(keys::escape);
    if (bookStockMovement(bench.program) != Screen::ArticleMenu || !bench.terminal.scriptDone())
        throw std::runtime_error("the stock movement did not take its keys");
}

struct Figures {
    double readSeconds = 1e9;
    double searchSeconds = 1e9;
    double stockSeconds = 1e9;
};

// Reads, searches and scans alternate, so that all see the same state of
// the machine; the first of each warms the page cache and the allocator.
Figures measure(const fs::path& workDir, int repetitions) {
    const fs::path file = workDir / "StArti32.txt";
    Figures figures;
    bench::readPlainly(file);
    searchOnce(workDir);
    stockScanOnce(workDir);
    for (int i = 0; i < repetitions; ++i) {
        bench::keepBest(figures.readSeconds, [&] { bench::readPlainly(file); });
        bench::keepBest(figures.searchSeconds, [&] { searchOnce(workDir); });
        bench::keepBest(figures.stockSeconds, [&] { stockScanOnce(workDir); });
    }
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runBench("article_search_bench", [&] {
        const bench::ScratchDirectory scratch("search-bench");
        std::printf("article search and stock-movement scan, one match near the end; best of several runs\n");
        std::printf("%10s %9s %10s %7s %10s %7s\n", "articles", "read ms", "search ms", "ratio", "stock ms", "ratio");
        for (const int records : bench::recordCounts(argc, argv, {100'000, 1'000'000})) {
            makeArticleFile(scratch.path / "StArti32.txt", records);
            const Figures f = measure(scratch.path, records >= 1'000'000 ? 15 : 41);
            std::printf("%10d %9.2f %10.2f %7.2f %10.2f %7.2f\n", records, f.readSeconds * 1e3, f.searchSeconds * 1e3,
                        f.searchSeconds / f.readSeconds, f.stockSeconds * 1e3, f.stockSeconds / f.readSeconds);
            std::fflush(stdout);
        }
    });
}
