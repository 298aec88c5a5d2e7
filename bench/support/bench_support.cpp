/*
 * Supplies benchmarks with scratch files and plain reads and writes made directly with system
 * calls, with no stream layer in the timings. The writers open their target through createFile,
 * which empties an existing file, and pass the bytes to writeAll. Failures are thrown as
 * exceptions, so the helpers are meant to be called inside the body given to runBench, which turns
 * an exception into a message and status 1.
 */
#include "bench_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/read_buffer.h"

namespace fs = std::filesystem;

namespace bench {

ScratchDirectory::ScratchDirectory(std::string_view prefix) {
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp replaces the six X in place, so pattern must be a writable string and holds the real
    // name only after this call.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path = pattern;
}

ScratchDirectory::~ScratchDirectory() {
    // The error_code overload reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

std::vector<int> recordCounts(int argc, char** argv, std::vector<int> defaults) {
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) counts.push_back(std::stoi(argv[i]));
    return counts.empty() ? defaults : counts;
}

void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put <= 0) throw std::runtime_error("write failed");
        // write may take fewer bytes than offered, so the loop goes on with what is left.
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
}

namespace {

int createFile(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) throw std::runtime_error("cannot create " + path.string());
    return fd;
}

}  // namespace

void writeFile(const fs::path& path, std::string_view bytes) {
    const int fd = createFile(path);
    writeAll(fd, bytes);
    ::close(fd);
}

void writeArticleFile(const fs::path& path, int count, const std::function<ArticleRecord(int record)>& recordAt) {
    const int fd = createFile(path);
    std::string piece;
    for (int r = 1; r <= count; ++r) {
        const ArticleBytes bytes = encodeArticle(recordAt(r));
        piece.append(bytes.data(), bytes.size());
        // The piece is written once it reaches 1 MiB, so it can exceed that by less than one
        // record; the remainder goes out after the loop.
        if (piece.size() >= (1u << 20)) {
            writeAll(fd, piece);
            piece.clear();
        }
    }
    writeAll(fd, piece);
    ::close(fd);
}

std::uintmax_t readPlainly(const fs::path& path) {
    constexpr std::size_t pieceSize = 1u << 20;
    // Static, so repeated timings reuse one buffer instead of allocating it each time.
    static const ReadBuffer piece = makeReadBuffer(pieceSize);
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) throw std::runtime_error("cannot read " + path.string());
    std::uintmax_t total = 0;
    for (ssize_t got; (got = ::read(fd, piece.get(), pieceSize)) > 0;) total += static_cast<std::uintmax_t>(got);
    ::close(fd);
    return total;
}

void writeBytes(const fs::path& path, std::uintmax_t count) {
    static const std::string piece(64 * 1024, 'x');
    const int fd = createFile(path);
    for (std::uintmax_t left = count; left > 0;) {
        // For a count of 150,000 the pieces are 65,536, 65,536 and 18,928 bytes; a count of 0
        // leaves an empty file.
        const std::size_t size = static_cast<std::size_t>(std::min<std::uintmax_t>(left, piece.size()));
        writeAll(fd, std::string_view(piece.data(), size));
        left -= size;
    }
    ::close(fd);
}

void writeFloorFiles(const fs::path& directory, const std::vector<std::uintmax_t>& sizes) {
    for (std::size_t i = 0; i < sizes.size(); ++i) writeBytes(directory / ("floor_" + std::to_string(i) + ".txt"), sizes[i]);
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int runBench(const char* benchName, const std::function<void()>& body) {
    try {
        body();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s: %s\n", benchName, failure.what());
        return 1;
    }
    return 0;
}

}  // namespace bench
