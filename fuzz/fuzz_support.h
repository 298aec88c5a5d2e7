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
    void present(const Frame&, CursorPosition, std::optional<CursorPosition>) override {}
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

// A directory of this process for targets that must go through files: below
// STUECKLISTE_FUZZ_SCRATCH (fuzz/run points it into /dev/shm and removes it
// afterwards), else in /dev/shm or /tmp, so that no disk is involved. It is
// removed when the process ends normally.
inline const std::filesystem::path& scratchDirectory() {
    static const std::filesystem::path directory = [] {
        const char* given = std::getenv("STUECKLISTE_FUZZ_SCRATCH");
        const std::filesystem::path base = given && *given ? given
                                           : std::filesystem::exists("/dev/shm") ? "/dev/shm"
                                                                                  : "/tmp";
        std::filesystem::path made = base / ("stueckliste-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(made);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratchDirectory(), ignored);
        });
        return made;
    }();
    return directory;
}
