// Export and import of an article file of 100,000 records (by default), in
// both forms, each against reading and writing the same bytes plainly: the
// article file read and the sheet written for an export, the sheet read and
// the article file written for an import. Each figure is the best of three
// runs in a child process of its own, with that child's peak memory.
//
// The CSV form then also runs as whole processes, `stueckliste export` and
// `stueckliste import` started with fork and exec against the floor process
// (bench/floor), runs and floors in alternating pairs, the median of the
// pairs' ratios: the figure that a busy machine moves least.
//
// Usage: exchange_bench [--csv] [record count ...]   (default: 100000)
//   --csv  only the CSV form (the workbook rows take seconds)

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>

#include "console/text_ops.h"
#include "exchange/article_export.h"
#include "exchange/exchange_command.h"
#include "platform/allocator.h"
#include "platform/clock.h"

#include "bench_support.h"
#include "whole_process.h"

namespace fs = std::filesystem;

namespace {

constexpr int runs = 3;
constexpr double timeLimit = 3.0;      // times the plain floor
constexpr long memoryLimitKb = 64 * 1024;

ArticleRecord benchArticle(int r, std::mt19937& random) {
    static const char* values[] = {"10k", "4k7", "100n", "BC337-25", "BC547B", "1N4148", "470\xE6/16V", "NE555"};
    static const char* packages[] = {"0207/10", "TO92", "C050-025X075", "DO35", "DIL08", "E5-10,5"};
    ArticleRecord record = blankArticle();
    record.articleNumber = fitField(std::to_string(100000 + r), 13);
    record.package1 = fitField(packages[random() % 6], 14);
    record.value1 = fitField(values[random() % 8], 14);
    record.description1 = fitField("Bauteil \"" + std::to_string(random() % 1000) + "\"; Gr\x94\xE1" "e", 30);
    record.tag = "ST29";
    record.supplier1 = fitField(random() % 2 ? "Reichelt" : "B\x81rklin", 15);
    record.orderNumber1 = fitField("B-" + std::to_string(random() % 100000), 15);
    record.price1 = static_cast<float>(random() % 100000) / 1000.0f;
    record.assemblyPrice = 0.05f;
    record.quantity = static_cast<float>(random() % 5000);
    record.location = fitField("A" + std::to_string(random() % 100), 5);
    record.changeDate = "24.06.06";
    return record;
}

struct Figures {
    double seconds = 1e9;
    long peakKilobytes = 0;
};

Figures timedCommand(const fs::path& directory, const std::vector<std::string>& arguments) {
    return bench::inChildProcess<Figures>("exchange_bench", [&] {
        reuseFreedMemory();  // as the program's main does
        Figures figures;
        for (int run = 0; run < runs; ++run) {
            const ExchangeParse parse = parseExchangeCommand(arguments);
            std::ostringstream out, err;
            bench::keepBest(figures.seconds, [&] {
                if (runExchangeCommand(*parse.command, directory, Clock{}, out, err) != 0)
                    throw std::runtime_error("stueckliste " + arguments[0] + " failed: " + err.str());
            });
        }
        return figures;
    });
}

// Reading from and writing to plain files the same bytes as a command.
double plainFloor(const fs::path& directory, const fs::path& read, std::uintmax_t written) {
    double best = 1e9;
    for (int run = 0; run < runs; ++run)
        bench::keepBest(best, [&] {
            bench::readPlainly(read);
            bench::writeBytes(directory / "floor.bin", written);
        });
    return best;
}

void report(const char* what, const Figures& figures, double floor) {
    const double ratio = figures.seconds / floor;
    std::printf("  %-14s %8.1f ms  floor %7.1f ms  %5.2f x (limit %.0f x)  peak %6.1f MB (limit 64)  %s\n", what,
                figures.seconds * 1e3, floor * 1e3, ratio, timeLimit, static_cast<double>(figures.peakKilobytes) / 1024.0,
                ratio < timeLimit && figures.peakKilobytes < memoryLimitKb ? "ok" : "OVER");
}

void reportPaired(const char* what, const bench::PairedFigures& figures) {
    std::printf("  %-14s %8.1f ms  floor %7.1f ms  %5.2f x (limit %.0f x)  peak %6.1f MB  user %5.1f ms  sys %5.1f ms  %s\n", what,
                figures.runSeconds * 1e3, figures.floorSeconds * 1e3, figures.ratio, timeLimit,
                static_cast<double>(figures.peakKilobytes) / 1024.0, figures.runUser * 1e3, figures.runSystem * 1e3,
                figures.ratio < timeLimit && figures.peakKilobytes < memoryLimitKb ? "ok" : "OVER");
}

// The export of the CSV form and its import (which finds nothing to change)
// as processes of their own; each floor reads what the command reads and
// writes as many bytes as it writes, or would write on a change.
void csvAsProcesses(const fs::path& directory, std::uintmax_t articleBytes) {
    constexpr int pairs = 21;
    std::printf(" as whole processes, median of %d paired ratios (load %.1f)\n", pairs, bench::loadAverage());
    fs::create_directories(directory / "floor");
    const bench::ProcessCommand exportRun{{bench::programBinary().string(), "export", "StArti32.csv"}, directory, "", false, {}};
    bench::runProcess(exportRun);
    const std::string sheetBytes = std::to_string(fs::file_size(directory / "StArti32.csv"));
    const bench::ProcessCommand exportFloor{
        {bench::floorBinary().string(), "-r", "StArti32.txt", "-w", "floor/StArti32.csv", sheetBytes}, directory, "", false, {}};
    reportPaired("export .csv", bench::pairedRuns(exportRun, exportFloor, pairs));
    const bench::ProcessCommand importRun{{bench::programBinary().string(), "import", "StArti32.csv"}, directory, "", false, {}};
    const bench::ProcessCommand importFloor{
        {bench::floorBinary().string(), "-r", "StArti32.csv", "-w", "floor/StArti32.txt", std::to_string(articleBytes)},
        directory, "", false, {}};
    reportPaired("import .csv", bench::pairedRuns(importRun, importFloor, pairs));
    fs::remove_all(directory / "floor");
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> counts(argv, argv + argc);
    const auto csvOnly = std::find(counts.begin(), counts.end(), std::string_view("--csv"));
    const bool workbookToo = csvOnly == counts.end();
    if (!workbookToo) counts.erase(csvOnly);
    return bench::runBench("exchange_bench", [&] {
        for (const int records : bench::recordCounts(static_cast<int>(counts.size()), counts.data(), {100'000})) {
            bench::ScratchDirectory scratch("exchange-bench");
            const fs::path articles = scratch.path / "StArti32.txt";
            std::mt19937 random(20060624);
            bench::writeArticleFile(articles, records, [&](int r) { return benchArticle(r, random); });
            const std::uintmax_t articleBytes = fs::file_size(articles);
            std::printf("%d records (%.1f MB)\n", records, static_cast<double>(articleBytes) / 1e6);
            for (const char* sheet : {"StArti32.xlsx", "StArti32.csv"}) {
                if (!workbookToo && sheetFormOf(sheet) != SheetForm::csv) continue;
                const Figures exported = timedCommand(scratch.path, {"export", sheet});
                const fs::path sheetPath = scratch.path / sheet;
                const std::uintmax_t sheetBytes = fs::file_size(sheetPath);
                report((std::string("export ") + fs::path(sheet).extension().string()).c_str(), exported,
                       plainFloor(scratch.path, articles, sheetBytes));
                const Figures imported = timedCommand(scratch.path, {"import", sheet});
                report((std::string("import ") + fs::path(sheet).extension().string()).c_str(), imported,
                       plainFloor(scratch.path, sheetPath, articleBytes));
            }
            csvAsProcesses(scratch.path, articleBytes);
        }
    });
}
