// The bill-of-materials run against article files of 10,000, 100,000 and
// 1,000,000 records: a 1900-part list of about 600 groups, the whole run
// through the screen code (a Program over a ScriptTerminal answering its
// questions), its time against an I/O floor measured in the same process
// (both inputs read once, every file the run leaves behind written once at
// its size: the three lists, the shortfall list and Ansi.TXT) and its
// peak memory. Each size runs in a child process of its own, so the peak of
// one size does not carry over into the next.
//
// The columns right of "|" split the run: the part-list reader, the article
// lookup (one pass over the article file for the keys of all groups) and the
// finishing (the three lists converted, written once and moved into place,
// and Ansi.TXT) timed on their own, and the rest of the run (grouping,
// writing the lists into memory and the progress window) as the difference;
// each figure is the best of its repetitions, so the split is approximate.
//
// The last columns time the same run as `stueckliste liste BENCH --faktor 3`
// (no screen, nothing asked) and its ratio to the same floor.
//
// First, as whole processes: `stueckliste -C DIR liste BENCH --faktor 3`
// started with fork and exec against a floor process that reads the part
// list and the article file once and writes the bytes of the five files the
// run leaves, with plain system calls; runs and floors alternate in pairs
// and the ratio is the median of the pairs' ratios. "faults" are the minor
// page faults of the program and of the floor, "user ms" and "sys ms" the
// program's processor time. The in-process table follows with --split.
//
// Usage: report_run_bench [--split] [record count ...]   (default: 10000 100000 1000000)

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/batch_command.h"
#include "app/batch_program.h"
#include "app/program.h"
#include "articles/article_file.h"
#include "articles/article_lookup.h"
#include "bom/bom_run.h"
#include "bom/finishing.h"
#include "bom/part_list.h"
#include "console/text_ops.h"
#include "platform/script_terminal.h"
#include "settings/settings_file.h"

#include "bench_support.h"
#include "whole_process.h"

namespace fs = std::filesystem;

namespace {

constexpr int partCount = 1900;
constexpr int groupKeys = 600;
constexpr unsigned seed = 20060624;

struct Key {
    std::string value;
    std::string package;
};

std::vector<Key> makeKeys(std::mt19937& random) {
    const char* packages[] = {"0805", "0603", "1206", "0207/10", "0204/5", "SOT23", "TO92",
                              "DIL08", "DIL14", "SO08", "C050-025X075", "E2,5-5"};
    const char* units[] = {"R", "k", "M", "n", "p", "u"};
    std::vector<Key> keys;
    while (static_cast<int>(keys.size()) < groupKeys) {
        Key key{std::to_string(1 + random() % 999) + units[random() % 6], packages[random() % 12]};
        const bool known = std::any_of(keys.begin(), keys.end(), [&](const Key& k) {
            return k.value == key.value && k.package == key.package;
        });
        if (!known) keys.push_back(key);
    }
    return keys;
}

// An EAGLE board export: every key once, the rest drawn at random, in a
// shuffled order.
std::string makePartList(const std::vector<Key>& keys, std::mt19937& random) {
    std::vector<int> keyOfPart;
    for (int k = 0; k < groupKeys; ++k) keyOfPart.push_back(k);
    while (static_cast<int>(keyOfPart.size()) < partCount) keyOfPart.push_back(static_cast<int>(random() % groupKeys));
    std::shuffle(keyOfPart.begin(), keyOfPart.end(), random);
    std::string text =
        "Partlist\r\n\r\nExported from bench.brd at 24.06.2006 14:30:05\r\n\r\n"
        "EAGLE Version 5.11.0 Copyright (c) 1988-2010 CadSoft\r\n\r\n"
        "Part     Value          Package      Library    Position (mil) Orientation\r\n\r\n";
    for (int p = 0; p < partCount; ++p) {
        const Key& key = keys[static_cast<std::size_t>(keyOfPart[static_cast<std::size_t>(p)])];
        text += fitField("P" + std::to_string(p + 1), 9) + fitField(key.value, 15) + fitField(key.package, 13) +
                "rcl        (100 200)      R0\r\n";
    }
    return text;
}

// Records that match nothing, with two thirds of the keys' articles spread
// through the file (some keys twice: the first one wins). Written in chunks,
// so the parent process stays small.
void makeArticleFile(const fs::path& path, int records, const std::vector<Key>& keys, std::mt19937& random) {
    std::vector<std::pair<int, int>> matches;  // record, key
    for (int k = 0; k < groupKeys; ++k) {
        if (k % 3 == 2) continue;
        matches.push_back({1 + static_cast<int>(random() % static_cast<unsigned>(records)), k});
        if (k % 7 == 0) matches.push_back({1 + static_cast<int>(random() % static_cast<unsigned>(records)), k});
    }
    std::sort(matches.begin(), matches.end());
    std::size_t next = 0;
    bench::writeArticleFile(path, records, [&](int r) {
        ArticleRecord record = blankArticle();
        record.tag = "ST29";
        record.articleNumber = fitField("A" + std::to_string(r), 13);
        record.description1 = fitField("Artikel " + std::to_string(r), 30);
        record.supplier1 = fitField("Lieferant", 15);
        record.orderNumber1 = fitField("B-" + std::to_string(r), 15);
        record.price1 = static_cast<float>(r % 100) / 10.0f;
        record.assemblyPrice = 0.05f;
        std::string value = "X" + std::to_string(random() % 100000), package = "0805";
        while (next < matches.size() && matches[next].first <= r) {
            if (matches[next].first == r) {
                const Key& key = keys[static_cast<std::size_t>(matches[next].second)];
                value = key.value;
                package = key.package;
            }
            ++next;
        }
        const bool alternative = r % 2 == 0;
        (alternative ? record.value2 : record.value1) = fitField(value, 14);
        (alternative ? record.package2 : record.package1) = fitField(package, 14);
        (alternative ? record.value1 : record.value2) = fitField("Y" + std::to_string(r), 14);
        (alternative ? record.package1 : record.package2) = fitField("", 14);
        return record;
    });
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct BenchProgram {
    explicit BenchProgram(const fs::path& workDir) : program(terminal, Clock{}, workDir) {
        program.parts.entries.assign(PartTable::capacity, PartEntry{});
        program.settings.sourcePath = "EAGLE/";
        program.settings.reportHeader = "Benchmark";
    }
    ScriptTerminal terminal;
    Program program;
};

// One whole run from the part-list question to the converted lists.
void runOnce(const fs::path& workDir) {
    BenchProgram bench(workDir);
    bench.terminal.type("BENCH\r");  // the part list
    bench.terminal.type("3\r");      // the order factor
    bench.terminal.type(" ");        // the closing message
    if (runBillOfMaterials(bench.program) != Screen::MainMenu || !bench.terminal.scriptDone())
        throw std::runtime_error("the run did not take its keys");
}

// The same run as `stueckliste liste BENCH --faktor 3`: no screen, the
// shortfall list too.
void batchOnce(const fs::path& workDir) {
    BatchCommand command;
    command.partList = "BENCH";
    command.orderFactor = 3;
    std::ostringstream out, err;
    if (runBatchCommand(command, workDir, Clock{}, out, err) != 0)
        throw std::runtime_error("the batch run failed: " + err.str());
}

// The parts of a run on their own, to show where its time goes.
void readPartListOnce(const fs::path& workDir) {
    BenchProgram bench(workDir);
    bench.terminal.type("BENCH\r");
    if (!readPartList(bench.program) || bench.program.parts.count != partCount)
        throw std::runtime_error("the part list was not read");
}

// The article lookup on its own, for the keys of the groups: each value and
// package once, in the order of their first part.
void lookUpOnce(const fs::path& workDir, const std::vector<ArticleKey>& keys) {
    if (findFirstMatches(workDir, keys).recordCount == 0) throw std::runtime_error("no articles were read");
}

std::vector<ArticleKey> keysOfGroups(const fs::path& workDir) {
    BenchProgram bench(workDir);
    bench.terminal.type("BENCH\r");
    if (!readPartList(bench.program)) throw std::runtime_error("the part list was not read");
    std::vector<ArticleKey> keys;
    for (int i = 1; i <= bench.program.parts.count; ++i) {
        const PartEntry& part = bench.program.parts.part(i);
        const bool known = std::any_of(keys.begin(), keys.end(), [&](const ArticleKey& key) {
            return key.value == part.value && key.package == part.package;
        });
        if (!known && !part.value.empty()) keys.push_back({part.value, part.package});
    }
    return keys;
}

// The run's finishing on its own: the three lists' texts converted, written
// beside the lists, moved into place, and Ansi.TXT.
void finishListsOnce(const fs::path& workDir) {
    BenchProgram bench(workDir);
    std::vector<PendingList> lists;
    for (const char* list : {"BENCH_1.TXT", "BENCH_2.TXT", "BENCH_3.TXT"}) {
        lists.emplace_back(workDir / "EAGLE" / list);
        lists.back().text = readText(workDir / "EAGLE" / list);
    }
    finishLists(bench.program, lists);
}

// What no run can do without: read both inputs once, write the bytes of
// every file it leaves, in the buffer sizes the program's own files use.
void ioFloor(const fs::path& workDir, const std::vector<std::uintmax_t>& listSizes) {
    bench::readPlainly(workDir / "EAGLE" / "BENCH.txt");
    bench::readPlainly(workDir / "StArti32.txt");
    bench::writeFloorFiles(workDir, listSizes);
}

struct Figures {
    double runSeconds = 0;
    double floorSeconds = 0;
    double readerSeconds = 0;
    double lookupSeconds = 0;
    double finishingSeconds = 0;
    double batchSeconds = 0;
    long peakKilobytes = 0;
    std::uintmax_t listBytes = 0;
};

// In the child: the first run makes the lists (and warms the page cache),
// then runs and floors alternate; the best of each counts.
Figures measure(const fs::path& workDir, int repetitions) {
    Figures figures;
    runOnce(workDir);
    std::vector<std::uintmax_t> sizes;
    for (const fs::path& left : {workDir / "EAGLE" / "BENCH_1.TXT", workDir / "EAGLE" / "BENCH_2.TXT",
                                 workDir / "EAGLE" / "BENCH_3.TXT", workDir / "EAGLE" / "BENCH_4.TXT",
                                 workDir / "Ansi.TXT"}) {
        sizes.push_back(fs::file_size(left));
        figures.listBytes += sizes.back();
    }
    figures.runSeconds = figures.floorSeconds = figures.readerSeconds = figures.lookupSeconds = 1e9;
    figures.finishingSeconds = figures.batchSeconds = 1e9;
    const std::vector<ArticleKey> keys = keysOfGroups(workDir);
    for (int i = 0; i < repetitions; ++i) {
        bench::keepBest(figures.floorSeconds, [&] { ioFloor(workDir, sizes); });
        bench::keepBest(figures.runSeconds, [&] { runOnce(workDir); });
        bench::keepBest(figures.readerSeconds, [&] { readPartListOnce(workDir); });
        bench::keepBest(figures.lookupSeconds, [&] { lookUpOnce(workDir, keys); });
        bench::keepBest(figures.finishingSeconds, [&] { finishListsOnce(workDir); });
        bench::keepBest(figures.batchSeconds, [&] { batchOnce(workDir); });
    }
    return figures;
}

// `liste` as a process of its own against the floor process.
void wholeProcesses(const fs::path& workDir, const std::vector<Key>& keys, std::mt19937& random,
                    const std::vector<int>& sizes) {
    std::printf("liste as whole processes against the floor; median of paired ratios (load %.1f)\n",
                bench::loadAverage());
    std::printf("%10s %9s %9s %7s %9s %9s %9s %9s %9s\n", "articles", "run ms", "floor ms", "ratio", "peak MB", "faults",
                "floor", "user ms", "sys ms");
    const char* left[] = {"EAGLE/BENCH_1.TXT", "EAGLE/BENCH_2.TXT", "EAGLE/BENCH_3.TXT", "EAGLE/BENCH_4.TXT",
                          "Ansi.TXT"};
    for (const int records : sizes) {
        makeArticleFile(workDir / "StArti32.txt", records, keys, random);
        const bench::ProcessCommand run{
            {bench::programBinary().string(), "-C", workDir.string(), "liste", "BENCH", "--faktor", "3"},
            workDir, "", false, {}};
        bench::runProcess(run);
        fs::create_directories(workDir / "floor");
        bench::ProcessCommand floor{
            {bench::floorBinary().string(), "-r", "EAGLE/BENCH.txt", "-r", "StArti32.txt"}, workDir, "", false,
            {}};
        for (const char* name : left)
            floor.arguments.insert(floor.arguments.end(), {"-w", "floor/" + fs::path(name).filename().string(),
                                                           std::to_string(fs::file_size(workDir / name))});
        const bench::PairedFigures figures = bench::pairedRuns(run, floor, records >= 1'000'000 ? 15 : 31);
        std::printf("%10d %9.2f %9.2f %7.2f %9.1f %9ld %9ld %9.1f %9.1f\n", records, figures.runSeconds * 1e3,
                    figures.floorSeconds * 1e3, figures.ratio, static_cast<double>(figures.peakKilobytes) / 1024.0,
                    figures.runFaults, figures.floorFaults, figures.runUser * 1e3, figures.runSystem * 1e3);
        std::fflush(stdout);
        fs::remove_all(workDir / "floor");
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool split = argc > 1 && std::string_view(argv[1]) == "--split";
    if (split) {
        --argc;
        ++argv;
    }
    return bench::runBench("report_run_bench", [&] {
        const bench::ScratchDirectory scratch("report-bench");
        const fs::path& workDir = scratch.path;
        std::mt19937 random(seed);
        const std::vector<Key> keys = makeKeys(random);
        fs::create_directories(workDir / "EAGLE");
        bench::writeFile(workDir / "EAGLE" / "BENCH.txt", makePartList(keys, random));
        {
            // The settings the batch command reads; the screen's runs set theirs in memory.
            Settings settings;
            settings.sourcePath = "EAGLE/";
            settings.reportHeader = "Benchmark";
            saveSettings(workDir, settings);
        }
        if (!split) {
            wholeProcesses(workDir, keys, random, bench::recordCounts(argc, argv, {10'000, 100'000, 1'000'000}));
            return;
        }

        std::printf("bill-of-materials run: %d parts, %d groups; best of several runs each\n", partCount, groupKeys);
        std::printf("%10s %9s %9s %7s %11s %9s | %9s %9s %9s %9s | %9s %7s\n", "articles", "run ms", "floor ms",
                    "ratio", "peak MB", "lists kB", "reader", "lookup", "report", "finishing", "batch ms", "ratio");
        for (const int records : bench::recordCounts(argc, argv, {10'000, 100'000, 1'000'000})) {
            makeArticleFile(workDir / "StArti32.txt", records, keys, random);
            const int repetitions = records >= 1'000'000 ? 5 : 15;
            const Figures figures =
                bench::inChildProcess<Figures>("report_run_bench", [&] { return measure(workDir, repetitions); });
            const double reportSeconds =
                figures.runSeconds - figures.readerSeconds - figures.lookupSeconds - figures.finishingSeconds;
            std::printf("%10d %9.2f %9.2f %7.2f %11.1f %9.1f | %9.2f %9.2f %9.2f %9.2f | %9.2f %7.2f\n", records,
                        figures.runSeconds * 1e3, figures.floorSeconds * 1e3, figures.runSeconds / figures.floorSeconds,
                        static_cast<double>(figures.peakKilobytes) / 1024.0, figures.listBytes / 1024.0,
                        figures.readerSeconds * 1e3, figures.lookupSeconds * 1e3, reportSeconds * 1e3,
                        figures.finishingSeconds * 1e3, figures.batchSeconds * 1e3,
                        figures.batchSeconds / figures.floorSeconds);
            std::fflush(stdout);
        }
    });
}
