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

#include <fcntl.h>
#include <unistd.h>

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

void writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t put = ::write(fd, data, size);
        if (put <= 0) throw std::runtime_error("write failed");
        data += put;
        size -= static_cast<std::size_t>(put);
    }
}

void makeArticleFile(const fs::path& path, int records) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) throw std::runtime_error("cannot create " + path.string());
    std::string chunk;
    for (int r = 1; r <= records; ++r) {
        ArticleRecord record = blankArticle();
        record.tag = "ST29";
        record.articleNumber = fitField(std::to_string(r), 13);
        record.value1 = fitField(std::to_string(r % 1000) + "k", 14);
        record.package1 = fitField("0805", 14);
        record.description1 = fitField("Artikel " + std::to_string(r), 30);
        record.quantity = static_cast<float>(r % 50);
        record.price1 = static_cast<float>(r % 100) / 100.0f;
        const ArticleBytes bytes = encodeArticle(record);
        chunk.append(bytes.data(), bytes.size());
        if (chunk.size() >= (1u << 20)) {
            writeAll(fd, chunk.data(), chunk.size());
            chunk.clear();
        }
    }
    writeAll(fd, chunk.data(), chunk.size());
    ::close(fd);
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The floor: the file read once from start to end, a megabyte at a time.
void readPlainly(const fs::path& path) {
    static std::vector<char> buffer(1u << 20);
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) throw std::runtime_error("cannot read " + path.string());
    while (::read(fd, buffer.data(), buffer.size()) > 0) {
    }
    ::close(fd);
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
    draw.seconds = secondsSince(start);
    draw.bytes = terminal.bytes - bytesBefore;
    draw.presents = terminal.presents - presentsBefore;
    AnsiRenderer fresh;
    draw.frameBytes = fresh.render(program.console.frame(), std::nullopt).size();
    return draw;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        std::vector<int> sizes;
        for (int i = 1; i < argc; ++i) sizes.push_back(std::stoi(argv[i]));
        if (sizes.empty()) sizes = {10'000, 100'000, 1'000'000};
        std::string pattern = (fs::temp_directory_path() / "menu-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        const fs::path workDir = pattern;

        std::printf("article menu drawn with its stock value; best of several runs each\n");
        std::printf("%10s %9s %9s %7s %9s %9s %9s\n", "articles", "menu ms", "read ms", "ratio", "bytes", "frame", "presents");
        for (const int records : sizes) {
            makeArticleFile(workDir / "StArti32.txt", records);
            const int repetitions = records >= 1'000'000 ? 7 : 25;
            readPlainly(workDir / "StArti32.txt");  // into the page cache
            Draw best = drawOnce(workDir);
            double readSeconds = 1e9;
            for (int i = 0; i < repetitions; ++i) {
                const auto start = std::chrono::steady_clock::now();
                readPlainly(workDir / "StArti32.txt");
                readSeconds = std::min(readSeconds, secondsSince(start));
                const Draw draw = drawOnce(workDir);
                if (draw.seconds < best.seconds) best = draw;
            }
            std::printf("%10d %9.2f %9.2f %7.2f %9zu %9zu %9d\n", records, best.seconds * 1e3, readSeconds * 1e3,
                        best.seconds / readSeconds, best.bytes, best.frameBytes, best.presents);
            std::fflush(stdout);
        }
        fs::remove_all(workDir);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "article_menu_bench: %s\n", failure.what());
        return 1;
    }
    return 0;
}
