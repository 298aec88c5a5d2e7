#include "platform/tty_signals.h"

#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace {

// Set completely before the handlers are installed and left alone while
// they are, except for the two flags the handlers raise.
struct SignalContext {
    termios saved{};
    int input = -1;
    int output = -1;
    int wakeFd = -1;
    struct sigaction stopAction {};  // ours for SIGTSTP, put back after each stop
    volatile std::sig_atomic_t resized = 0;
    volatile std::sig_atomic_t continued = 0;
    bool inUse = false;
};
SignalContext signalContext;

constexpr int restoringSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// Only async-signal-safe calls here and in the handlers below.
void restoreTerminal() {
    [[maybe_unused]] const ssize_t written =
        write(signalContext.output, terminalRestoreText, sizeof terminalRestoreText - 1);
    tcsetattr(signalContext.input, TCSANOW, &signalContext.saved);
}

// One write, one tcsetattr, then the signal again with its default action
// (the handler was installed with SA_RESETHAND), which ends the program as it
// would have without us.
void restoreAndReraise(int signalNumber) {
    restoreTerminal();
    raise(signalNumber);
}

void wake() {
    const char byte = 'w';
    [[maybe_unused]] const ssize_t written = write(signalContext.wakeFd, &byte, 1);
}

// The resize itself is handled by the program, woken in its poll().
void noteResize(int) {
    const int savedErrno = errno;
    signalContext.resized = 1;
    wake();
    errno = savedErrno;
}

// Also after a SIGSTOP, which cannot be caught: whatever stopped the
// program, the terminal may have been used by others meanwhile.
void noteContinue(int) {
    const int savedErrno = errno;
    signalContext.continued = 1;
    wake();
    errno = savedErrno;
}

// Stops the program as the default action would, with the terminal given
// back first. SIGTSTP is blocked while its handler runs, so the one raised
// here stops the program only when it is unblocked; SIGCONT carries on there.
void restoreAndStop(int) {
    const int savedErrno = errno;
    restoreTerminal();
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(SIGTSTP, &standard, nullptr);
    raise(SIGTSTP);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    sigaction(SIGTSTP, &signalContext.stopAction, nullptr);
    // Continued, or never stopped: the kernel drops the stop of a process
    // group that no shell controls. Either way the terminal is taken over again.
    signalContext.continued = 1;
    wake();
    errno = savedErrno;
}

void install(int signalNumber, void (*handler)(int), int flags, SavedSignalActions& previous) {
    struct sigaction action {};
    sigfillset(&action.sa_mask);
    action.sa_flags = flags;
    action.sa_handler = handler;
    struct sigaction before {};
    sigaction(signalNumber, &action, &before);
    previous.emplace_back(signalNumber, before);
}

bool ignored(int signalNumber) {
    struct sigaction current {};
    sigaction(signalNumber, nullptr, &current);
    return current.sa_handler == SIG_IGN;
}

}  // namespace

SavedSignalActions watchTerminalSignals(int input, int output, const termios& saved, int wakeFd) {
    if (signalContext.inUse) throw std::logic_error("only one terminal at a time");
    signalContext.saved = saved;
    signalContext.input = input;
    signalContext.output = output;
    signalContext.wakeFd = wakeFd;
    signalContext.resized = 0;
    signalContext.continued = 0;
    signalContext.inUse = true;
    SavedSignalActions previous;
    for (int signalNumber : restoringSignals) {
        if (ignored(signalNumber)) continue;  // left ignored, as the caller wanted (nohup, ...)
        install(signalNumber, restoreAndReraise, SA_RESETHAND, previous);
    }
    install(SIGWINCH, noteResize, SA_RESTART, previous);
    install(SIGCONT, noteContinue, SA_RESTART, previous);
    // A shell without job control has SIGTSTP ignored: then nothing stops us.
    if (!ignored(SIGTSTP)) {
        install(SIGTSTP, restoreAndStop, SA_RESTART, previous);
        sigaction(SIGTSTP, nullptr, &signalContext.stopAction);
    }
    return previous;
}

void stopWatchingTerminalSignals(SavedSignalActions& previous) {
    for (const auto& [signalNumber, action] : previous) sigaction(signalNumber, &action, nullptr);
    previous.clear();
    signalContext.inUse = false;
    signalContext.wakeFd = -1;
}

SignalsSeen takeSignalsSeen() {
    // Only a flag that was seen is cleared: one raised meanwhile stays for the next call.
    const SignalsSeen seen{signalContext.resized != 0, signalContext.continued != 0};
    if (seen.continued) signalContext.continued = 0;
    if (seen.resized) signalContext.resized = 0;
    return seen;
}

bool resizeSeen() { return signalContext.resized != 0; }
