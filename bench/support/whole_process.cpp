/*
 * Starts a command in a child process, waits for its end and gives back its wall time, peak
 * memory, page faults and processor time. runProcess prepares everything that allocates or can
 * throw before the fork, so that the child has only to set up its descriptors and directory and
 * call execv. With a terminal, the parent reads the output away until the program lets go of it,
 * and only then collects the child. pairedRuns builds on this: it repeats two commands side by
 * side and reduces the figures to medians.
 */
#include "whole_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace bench {

namespace {

// The pointers reach into command.arguments, so the command must outlive them unchanged. The null
// at the end is what execv stops at.
std::vector<char*> argumentPointers(const ProcessCommand& command) {
    std::vector<char*> pointers;
    for (const std::string& argument : command.arguments) pointers.push_back(const_cast<char*>(argument.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// In the child: only calls that are safe after fork, then exec.
[[noreturn]] void startChild(const ProcessCommand& command, char* const* argv, int terminal) {
    // A terminal can become the controlling one only for a session leader that has none yet, so
    // setsid has to come before the ioctl.
    if (terminal >= 0) {
        ::setsid();
        ::ioctl(terminal, TIOCSCTTY, 0);
        for (int fd = 0; fd <= 2; ++fd) ::dup2(terminal, fd);
        // If the terminal already is descriptor 0, 1 or 2, closing it would take away a standard
        // stream just set up.
        if (terminal > 2) ::close(terminal);
    } else {
        const int nothing = ::open("/dev/null", O_RDWR);
        for (int fd = 0; fd <= 2; ++fd) ::dup2(nothing, fd);
    }
    // A relative program path is resolved after this change of directory, and execv does not
    // search PATH. The exit codes 126 and 127 reach the caller as the status in runProcess's
    // exception.
    if (::chdir(command.directory.c_str()) != 0) ::_exit(126);
    ::execv(argv[0], argv);
    ::_exit(127);
}

// Everything the program shows is read and dropped, so that it never waits
// on a full terminal; the keys go in before it starts, into a terminal in
// raw mode, so that none is changed on the way.
int openTerminal(int& subordinate) {
    // The caller owns both ends: this one is returned, the other comes back through the reference.
    int main = -1;
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    if (::openpty(&main, &subordinate, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty failed");
    termios raw{};
    ::tcgetattr(subordinate, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(subordinate, TCSANOW, &raw);
    return main;
}

void drainTerminal(int main, pid_t child) {
    char sink[65536];
    for (;;) {
        pollfd watch{main, POLLIN, 0};
        const int ready = ::poll(&watch, 1, 100);
        if (ready > 0) {
            const ssize_t got = ::read(main, sink, sizeof sink);
            if (got > 0) continue;
            if (got < 0 && errno == EINTR) continue;
            return;  // EIO: the program has closed its terminal
        }
        if (ready == 0) {
            int status = 0;
            if (::waitpid(child, &status, WNOHANG | WNOWAIT) == child) return;
        }
    }
}

}  // namespace

ProcessFigures runProcess(const ProcessCommand& command) {
    // Runs in the parent on every call, the unmeasured runs of pairedRuns included.
    if (command.before) command.before();
    std::vector<char*> argv = argumentPointers(command);
    int main = -1, subordinate = -1;
    if (command.terminal) {
        main = openTerminal(subordinate);
        const std::string_view keys = command.keys;
        if (::write(main, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
            throw std::runtime_error("the keys did not fit into the terminal");
    }
    // The clock starts after the terminal and its keys are ready, so the time covers fork, exec,
    // the program and its end.
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        if (main >= 0) ::close(main);
        startChild(command, argv.data(), subordinate);
    }
    // The parent must drop its copy before draining: while it stays open, reading the main end
    // does not report that the program has closed the terminal.
    if (subordinate >= 0) ::close(subordinate);
    if (main >= 0) drainTerminal(main, child);
    int status = 0;
    // wait4 gives the usage of this one child, where getrusage for children would mix in earlier
    // runs.
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (main >= 0) ::close(main);
    // A signal is reported as 128 plus its number, so a program ended by signal 9 shows status
    // 137.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(command.arguments.front() + " ended with status " +
                                 std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)));
    const auto secondsOf = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; };
    // The values fill ProcessFigures by position, so their order must follow its fields.
    return {seconds, usage.ru_maxrss, usage.ru_minflt, secondsOf(usage.ru_utime), secondsOf(usage.ru_stime)};
}

namespace {

// Needs at least one value, so pairedRuns needs at least one pair. An even count averages the
// middle two, in whole numbers for long: 3 and 4 give 3.
template <class T>
T median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

PairedFigures pairedRuns(const ProcessCommand& run, const ProcessCommand& floor, int pairs) {
    // A command that fails throws here, before any pair is measured.
    runProcess(run);
    runProcess(floor);
    std::vector<double> ratios, runTimes, floorTimes, runUser, runSystem;
    std::vector<long> runFaults, floorFaults;
    PairedFigures figures;
    for (int i = 0; i < pairs; ++i) {
        ProcessFigures ran, floored;
        if (i % 2 == 0) {
            ran = runProcess(run);
            floored = runProcess(floor);
        } else {
            floored = runProcess(floor);
            ran = runProcess(run);
        }
        // The ratio is taken within each pair, so its median can differ from runSeconds /
        // floorSeconds: runs of 2, 6 and 3 s over floors of 1, 2 and 3 s give ratios 2, 3 and 1,
        // median 2, while the medians 3 and 2 give 1.5.
        ratios.push_back(ran.seconds / floored.seconds);
        runTimes.push_back(ran.seconds);
        runUser.push_back(ran.userSeconds);
        runSystem.push_back(ran.systemSeconds);
        floorTimes.push_back(floored.seconds);
        runFaults.push_back(ran.minorFaults);
        floorFaults.push_back(floored.minorFaults);
        figures.peakKilobytes = std::max(figures.peakKilobytes, ran.peakKilobytes);
    }
    figures.ratio = median(ratios);
    figures.runSeconds = median(runTimes);
    figures.floorSeconds = median(floorTimes);
    figures.runUser = median(runUser);
    figures.runSystem = median(runSystem);
    figures.runFaults = median(runFaults);
    figures.floorFaults = median(floorFaults);
    return figures;
}

std::filesystem::path programBinary() {
    // The environment variable is looked up at each call and wins over the path built in.
    if (const char* path = std::getenv("STUECKLISTE_BINARY")) return path;
    return STUECKLISTE_BINARY;
}

std::filesystem::path floorBinary() { return IO_FLOOR_BINARY; }

double loadAverage() {
    double load[1] = {0};
    // A 0 can also mean that the system gave no load average.
    return ::getloadavg(load, 1) == 1 ? load[0] : 0;
}

}  // namespace bench
