#pragma once
// What the fuzz targets share: a terminal that answers every question with
// Enter at once, a scratch directory in memory where one is needed, and the
// check that stops a run on a broken property.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/terminal.h"

// Every prompt is answered with Enter, every wait ends at once.
class EnterTerminal : public Terminal {
public:
    void present(const Frame&, CursorPosition) override {}
    std::string readKey(std::chrono::milliseconds) override { return "\r"; }
    void beep(int, int) override {}
};

// A property the code must keep; a broken one stops the fuzzer with the input.
#define FUZZ_REQUIRE(condition)                                                          \
    do {                                                                                 \
        if (!(condition)) {                                                              \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                \
        }                                                                                \
    } while (false)

// A directory of this process for targets that must go through files: in
// /dev/shm where there is one, so that no disk is involved.
inline const std::filesystem::path& scratchDirectory() {
    static const std::filesystem::path directory = [] {
        const std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        std::filesystem::path made = base / ("stueckliste-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(made);
        return made;
    }();
    return directory;
}
