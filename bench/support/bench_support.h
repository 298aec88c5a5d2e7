// What every benchmark here needs around the code it times: a scratch
// directory, article files written in pieces, the plain reads and writes an
// I/O floor is made of, the best of several timings, and a measurement in a
// child process of its own, so that one size's peak memory does not carry
// over into the next.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "articles/article_file.h"

namespace bench {

// A fresh directory below the system's temporary one, removed with all it
// holds at the end of the scope.
struct ScratchDirectory {
    explicit ScratchDirectory(std::string_view prefix);
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    std::filesystem::path path;
};

// The record counts on the command line, or the defaults without any.
std::vector<int> recordCounts(int argc, char** argv, std::vector<int> defaults);

void writeAll(int fd, std::string_view bytes);
void writeFile(const std::filesystem::path& path, std::string_view bytes);

// An article file of records 1 to count, each made by recordAt, written a
// megabyte at a time so that the benchmark itself stays small.
void writeArticleFile(const std::filesystem::path& path, int count,
                      const std::function<ArticleRecord(int record)>& recordAt);

// The file read once from start to end, a megabyte at a time into memory
// on a page, as the program reads its article files; the bytes read.
std::uintmax_t readPlainly(const std::filesystem::path& path);

// count bytes written to a new file at path in 64 KiB pieces.
void writeBytes(const std::filesystem::path& path, std::uintmax_t count);
// A file of each size in directory (floor_0.txt, ...), as an I/O floor writes
// the files a run leaves behind.
void writeFloorFiles(const std::filesystem::path& directory, const std::vector<std::uintmax_t>& sizes);

double secondsSince(std::chrono::steady_clock::time_point start);

// Times step and keeps the shorter of that and figure in figure.
template <class Step>
void keepBest(double& figure, Step&& step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    figure = std::min(figure, secondsSince(start));
}

// measure() run in a forked child, its Figures (a plain record with a
// peakKilobytes member) sent back through a pipe, and the child's peak
// resident size filled in. A failure in the child is said on stderr under
// the benchmark's name and thrown here.
template <class Figures, class Measure>
Figures inChildProcess(const char* benchName, Measure&& measure) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        ::close(pipeEnds[0]);
        Figures figures;
        try {
            figures = measure();
            writeAll(pipeEnds[1], std::string_view(reinterpret_cast<const char*>(&figures), sizeof figures));
        } catch (const std::exception& failure) {
            std::fprintf(stderr, "%s: %s\n", benchName, failure.what());
            _exit(1);
        }
        _exit(0);
    }
    ::close(pipeEnds[1]);
    Figures figures;
    const ssize_t got = ::read(pipeEnds[0], &figures, sizeof figures);
    ::close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    if (got != static_cast<ssize_t>(sizeof figures) || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the measuring child failed");
    figures.peakKilobytes = usage.ru_maxrss;
    return figures;
}

// main's frame: body run, a failure said on stderr under the name, status 1.
int runBench(const char* benchName, const std::function<void()>& body);

}  // namespace bench
