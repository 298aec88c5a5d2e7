// The article print files ("D" in the article menu) over article files of
// 10,000, 100,000 and 1,000,000 records.
//
// As whole processes: the real program started on an 80x25
// pseudo-terminal with the keys A (the article menu), D, J, Enter at
// "sortiert !", E, E typed ahead, against a floor process that reads the
// article file as often as that session must (the stock value of the article
// menu twice, the print files twice) and writes the bytes of the seven files
// the run leaves (ARTIKEL3.DAT, its time-named copy, Artikel3.sor, the three
// lists, Ansi.TXT). Runs and floors alternate in pairs; the ratio is the
// median of the pairs' ratios. "peak MB" is the program's peak resident
// size, "faults" its minor page faults beside the floor's, "user ms" and
// "sys ms" its processor time; what the run's time has beyond them it spent
// waiting (for the disk, for a processor).
//
// Usage: article_lists_bench [record count ...]   (default: 10000 100000 1000000)

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "articles/article_file.h"
#include "platform/codepage.h"

#include "bench_support.h"
#include "settings/settings_file.h"
#include "whole_process.h"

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

// The files of one session that a run leaves, the time-named copy under the
// name it had in the first run. The copies of later runs are removed before
// each run, so that every run makes one.
struct LeftFiles {
    std::vector<std::string> names;
    std::vector<std::uintmax_t> sizes;
};

LeftFiles leftFilesOf(const fs::path& workDir) {
    LeftFiles left;
    for (const auto& entry : fs::directory_iterator(workDir)) {
        const std::string name = entry.path().filename().string();
        if (name == "StArti32.txt" || name == "StPL32.txt" || name == "floor") continue;
        left.names.push_back(name);
        left.sizes.push_back(fs::file_size(entry.path()));
    }
    return left;
}

void removeTimedCopies(const fs::path& workDir) {
    for (const auto& entry : fs::directory_iterator(workDir))
        if (entry.path().filename().string().starts_with("Ar3-")) fs::remove(entry.path());
}

void wholeProcesses(const fs::path& workDir, const std::vector<int>& sizes) {
    {
        Settings settings;
        settings.linesPerPage = 60;
        saveSettings(workDir, settings);
    }
    std::printf("article print files (D) as whole processes: A D J Enter E E against the floor; "
                "median of paired ratios (load %.1f)\n", bench::loadAverage());
    std::printf("%9s %9s %9s %7s %9s %10s %11s %9s %9s %9s %9s\n", "articles", "run ms", "floor ms", "ratio", "peak MB",
                "file MB", "written MB", "faults", "floor", "user ms", "sys ms");
    std::mt19937 random(seed);
    for (const int records : sizes) {
        makeArticleFile(workDir / "StArti32.txt", records, random);
        bench::ProcessCommand run{{bench::programBinary().string()}, workDir, "ADJ\rEE", true,
                                  [&] { removeTimedCopies(workDir); }};
        bench::runProcess(run);
        const LeftFiles left = leftFilesOf(workDir);
        if (left.names.size() != std::size(leftFiles)) throw std::runtime_error("the run did not leave its files");
        fs::create_directories(workDir / "floor");
        bench::ProcessCommand floor{{bench::floorBinary().string()}, workDir, "", false, {}};
        for (int i = 0; i < 4; ++i) floor.arguments.insert(floor.arguments.end(), {"-r", "StArti32.txt"});
        std::uintmax_t written = 0;
        for (std::size_t i = 0; i < left.names.size(); ++i) {
            floor.arguments.insert(floor.arguments.end(),
                                   {"-w", "floor/" + left.names[i], std::to_string(left.sizes[i])});
            written += left.sizes[i];
        }
        const bench::PairedFigures figures = bench::pairedRuns(run, floor, records >= 1'000'000 ? 7 : 11);
        std::printf("%9d %9.2f %9.2f %7.2f %9.1f %10.1f %11.1f %9ld %9ld %9.1f %9.1f\n", records, figures.runSeconds * 1e3,
                    figures.floorSeconds * 1e3, figures.ratio, static_cast<double>(figures.peakKilobytes) / 1024.0,
                    static_cast<double>(fs::file_size(workDir / "StArti32.txt")) / (1 << 20),
                    static_cast<double>(written) / (1 << 20), figures.runFaults, figures.floorFaults, figures.runUser * 1e3, figures.runSystem * 1e3);
        std::fflush(stdout);
        fs::remove_all(workDir / "floor");
    }
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runBench("article_lists_bench", [&] {
        const bench::ScratchDirectory scratch("article-lists-bench");
        wholeProcesses(scratch.path, bench::recordCounts(argc, argv, {10'000, 100'000, 1'000'000}));
    });
}
