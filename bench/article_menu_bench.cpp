// Drawing the article menu over article files of 10,000, 100,000 and
// 1,000,000 records: the menu and its stock value, which reads the whole
// file and counts the records on the screen as it goes. Its time is given
// as a ratio to one plain sequential read of the same file in the same run
// (goal: at most 2), and the bytes the terminal is sent for the draw beside
// the bytes of one whole repaint of the menu (goal: about one frame, not a
// frame per record). The terminal renders every present through the
// program's own AnsiRenderer, coming from the main menu, as a real one would.
//
// Usage: article_menu_bench [record count ...]   (default: 10000 100000 1000000)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "articles/article_file.h"
#include "articles/article_menu.h"
#include "console/text_ops.h"
#include "platform/ansi_renderer.h"

#include "bench_support.h"

namespace fs = std::filesystem;

namespace {

// A terminal that answers every wait with the next key of a short script
// and counts what it would send.
class CountingTerminal : public Terminal {
public:
    explicit CountingTerminal(std::string keys) : keys_(std::move(keys)) {}
    void present(const Frame& frame, CursorPosition, std::optional<CursorPosition> typingAt) override {
        bytes += renderer_.render(frame, typingAt).size();
        ++presents;
    }
    std::string readKey(std::chrono::milliseconds) override {
        if (next_ >= keys_.size()) throw std::runtime_error("the menu asked for more keys than expected");
        return std::string(1, keys_[next_++]);
    }
    void beep(int, int) override {}

    std::size_t bytes = 0;
    int presents = 0;

private:
    AnsiRenderer renderer_;
    std::string keys_;
    std::size_t next_ = 0;
};

ArticleRecord menuArticle(int r) {
    ArticleRecord record = blankArticle();
    record.tag = "ST29";
    record.articleNumber = fitField(std::to_string(r), 13);
    record.value1 = fitField(std::to_string(r % 1000) + "k", 14);
    record.package1 = fitField("0805", 14);
    record.description1 = fitField("Artikel " + std::to_string(r), 30);
    record.quantity = static_cast<float>(r % 50);
    record.price1 = static_cast<float>(r % 100) / 100.0f;
    return record;
}

struct Draw {
    double seconds = 0;
    std::size_t bytes = 0;      // sent for the article menu, coming from the main menu
    int presents = 0;
    std::size_t frameBytes = 0; // one whole repaint of the finished menu
};

Draw drawOnce(const fs::path& workDir) {
    CountingTerminal terminal("ah");  // "a" in the main menu, "h" back from the article menu
    Program program(terminal, Clock{}, workDir);
    if (runMainMenu(program) != Screen::ArticleMenu) throw std::runtime_error("the main menu did not take its key");
    const std::size_t bytesBefore = terminal.bytes;
    const int presentsBefore = terminal.presents;
    const auto start = std::chrono::steady_clock::now();
    if (showArticleMenu(program) != Screen::MainMenu) throw std::runtime_error("the article menu did not take its key");
    Draw draw;
    draw.seconds = bench::secondsSince(start);
    draw.bytes = terminal.bytes - bytesBefore;
    draw.presents = terminal.presents - presentsBefore;
    AnsiRenderer fresh;
    draw.frameBytes = fresh.render(program.console.frame(), std::nullopt).size();
    return draw;
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runBench("article_menu_bench", [&] {
        const bench::ScratchDirectory scratch("menu-bench");
        const fs::path file = scratch.path / "StArti32.txt";
        std::printf("article menu drawn with its stock value; best of several runs each\n");
        std::printf("%10s %9s %9s %7s %9s %9s %9s\n", "articles", "menu ms", "read ms", "ratio", "bytes", "frame", "presents");
        for (const int records : bench::recordCounts(argc, argv, {10'000, 100'000, 1'000'000})) {
            bench::writeArticleFile(file, records, menuArticle);
            const int repetitions = records >= 1'000'000 ? 7 : 25;
            bench::readPlainly(file);  // into the page cache
            Draw best = drawOnce(scratch.path);
            double readSeconds = 1e9;
            for (int i = 0; i < repetitions; ++i) {
                bench::keepBest(readSeconds, [&] { bench::readPlainly(file); });
                const Draw draw = drawOnce(scratch.path);
                if (draw.seconds < best.seconds) best = draw;
            }
            std::printf("%10d %9.2f %9.2f %7.2f %9zu %9zu %9d\n", records, best.seconds * 1e3, readSeconds * 1e3,
                        best.seconds / readSeconds, best.bytes, best.frameBytes, best.presents);
            std::fflush(stdout);
        }
    });
}
