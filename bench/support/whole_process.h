// Whole-process measurements: the real binary started with fork and exec,
// timed from the fork to its end, against a floor process started the same
// way. Runs and floors alternate in pairs (the order switching every pair),
// and the figure is the median of the pairs' ratios, so that a machine busy
// with other work moves both halves of a pair alike.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct ProcessFigures {
    double seconds = 0;
    long peakKilobytes = 0;  // the process's peak resident size
    long minorFaults = 0;
    double userSeconds = 0;    // on the processor in the program and in the kernel
    double systemSeconds = 0;
};

// A command to start: its arguments (the first names the program), the
// directory it starts in and, for a program that needs a terminal, the keys
// typed into an 80x25 pseudo-terminal (empty: no terminal, standard input
// and output on /dev/null).
struct ProcessCommand {
    std::vector<std::string> arguments;
    std::filesystem::path directory;
    std::string keys;
    bool terminal = false;
    std::function<void()> before;  // run before each start, outside the time
};

// One run; a process that does not end with status 0 throws.
ProcessFigures runProcess(const ProcessCommand& command);

struct PairedFigures {
    double ratio = 0;         // median of run / floor over the pairs
    double runSeconds = 0;    // medians
    double floorSeconds = 0;
    long peakKilobytes = 0;   // the run's largest
    long runFaults = 0;       // medians of the minor page faults
    long floorFaults = 0;
    double runUser = 0;       // medians of the run's processor time
    double runSystem = 0;
};

// pairs runs of run and floor, interleaved, after one unmeasured run of each.
PairedFigures pairedRuns(const ProcessCommand& run, const ProcessCommand& floor, int pairs);

// The path of the built program and of the floor process.
std::filesystem::path programBinary();
std::filesystem::path floorBinary();

// The load average of the last minute, to print beside the figures.
double loadAverage();

}  // namespace bench
