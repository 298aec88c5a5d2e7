#include "platform/tty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <stdexcept>
#include <vector>

#include "console/codepage.h"
#include "platform/ansi_renderer.h"
#include "platform/failures.h"
#include "platform/key_decoder.h"
#include "platform/terminal_type.h"

namespace {

using Clock = std::chrono::steady_clock;

// Reset colours, show the cursor, leave the alternate screen (which puts
// back the shell's screen and its cursor).
constexpr char restoreText[] = "\x1b[0m\x1b[?25h\x1b[?1049l";
// The renderer hides or shows the cursor with the first frame.
constexpr char enterText[] = "\x1b[?1049h";

// How long a terminal that was asked to grow to 80x25 gets before the
// notice says it is too small.
constexpr auto resizeAnswerWait = std::chrono::milliseconds(300);

// A signal handler can be handed nothing, so what it needs lies here: set
// completely before the handlers are installed and left alone while they
// are, except for the two flags the handlers raise.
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
    [[maybe_unused]] const ssize_t written = write(signalContext.output, restoreText, sizeof restoreText - 1);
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

// The resize itself is handled by the program, woken in readKey's poll().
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

termios rawMode(termios mode) {
    mode.c_iflag &= ~static_cast<tcflag_t>(BRKINT  // a break is no Ctrl-C
                                           | ICRNL  // Enter comes as CR, as typed
                                           | INLCR  // and Ctrl-J as LF
                                           | IGNCR  // no CR is thrown away
                                           | INPCK  // no parity checking
                                           | ISTRIP  // all eight bits: typed UTF-8
                                           | IXON);  // Ctrl-S and Ctrl-Q do not stop the output
    mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);  // bytes go out as the renderer made them
    mode.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    mode.c_cflag |= CS8;  // eight-bit characters, no parity bit
    mode.c_lflag &= ~static_cast<tcflag_t>(ECHO  // the program draws what is typed
                                           | ICANON  // keys come at once, not line by line
                                           | IEXTEN);  // Ctrl-V and Ctrl-O are no editing keys
    // ISIG stays on: Ctrl-C ends the program through SIGINT, whose handler
    // restores the terminal. Ctrl-Z is switched off, as the DOS program had
    // no such key; a stop sent from outside is still honoured (SIGTSTP).
    mode.c_cc[VSUSP] = _POSIX_VDISABLE;
    mode.c_cc[VMIN] = 1;  // read() returns as soon as one byte is there
    mode.c_cc[VTIME] = 0;  // and waits with no timer of its own: poll() does the waiting
    return mode;
}

void writeAll(int output, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(output, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;  // the terminal is gone; nothing left to show it on
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

struct WindowSize {
    int rows = screenRows;
    int columns = screenColumns;
    bool tooSmall() const { return rows < screenRows || columns < screenColumns; }
};

WindowSize windowSize(int output) {
    winsize size{};
    if (ioctl(output, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return {};
    return {size.ws_row, size.ws_col};
}

// xterm's request to resize the window to at least 80x25 characters; a
// terminal that does not take it ignores it.
std::string resizeRequest(WindowSize size) {
    return "\x1b[8;" + std::to_string(std::max(size.rows, screenRows)) + ";" +
           std::to_string(std::max(size.columns, screenColumns)) + "t";
}

// The notice, wrapped at blanks to the width there is.
std::string tooSmallNotice(WindowSize size) {
    std::string text;
    text += "Das Fenster ist zu klein: Bitte auf mindestens 80 x 25 Zeichen vergrößern. Jetzt: "_dos;
    text += std::to_string(size.columns) + " x " + std::to_string(size.rows) + ".";
    std::string out = "\x1b[0m\x1b[2J";
    std::size_t start = 0;
    for (int row = 1; start < text.size() && row <= size.rows; ++row) {
        std::size_t end = std::min(text.size(), start + static_cast<std::size_t>(size.columns));
        if (end < text.size()) {
            const std::size_t blank = text.rfind(' ', end);
            if (blank != std::string::npos && blank > start) end = blank;
        }
        out += "\x1b[" + std::to_string(row) + "H" + cp437::toUtf8(text.substr(start, end - start));
        start = end;
        while (start < text.size() && text[start] == ' ') ++start;
    }
    return out;
}

void throwIfUnusable(int input, int output) {
    if (!isatty(input) || !isatty(output))
        throw std::runtime_error(std::string(
            "Kein Terminal: Das Programm läuft nur in einem Terminal, ohne Umleitung von Ein- und Ausgabe."_dos));
    const char* term = std::getenv("TERM");
    if (!terminalPlacesCursor(term != nullptr ? term : "", terminfoDirectories())) {
        std::string message;
        message += "Das Terminal (TERM="_dos;
        message += term != nullptr ? term : "";
        message += ") kann den Cursor nicht setzen: Das Programm braucht ein Terminal wie xterm mit mindestens "
                   "80 x 25 Zeichen."_dos;
        throw std::runtime_error(message);
    }
    if (signalContext.inUse) throw std::logic_error("only one TtyTerminal at a time");
}

void install(int signalNumber, void (*handler)(int), int flags, std::vector<std::pair<int, struct sigaction>>& previous) {
    struct sigaction action {};
    sigfillset(&action.sa_mask);
    action.sa_flags = flags;
    action.sa_handler = handler;
    struct sigaction before {};
    sigaction(signalNumber, &action, &before);
    previous.emplace_back(signalNumber, before);
}

}  // namespace

struct TtyTerminal::State {
    int input = 0;
    int output = 1;
    termios saved{};
    int wakeRead = -1;
    int wakeWrite = -1;
    std::vector<std::pair<int, struct sigaction>> previousActions;

    AnsiRenderer renderer;
    KeyDecoder decoder;
    std::deque<std::string> keys;
    Clock::time_point lastByte{};

    Frame lastFrame{};
    std::optional<CursorPosition> lastTypingAt;
    bool presented = false;
    bool tooSmall = false;
    bool keepLastFrame = false;

    void installHandlers();
    void removeHandlers();
    void takeOver();
    void awaitResizeAnswer();
    bool takeSignals();
    void takeInput();
    void drainWakes() const;
    void show(std::string_view bytes) const { writeAll(output, bytes); }
};

void TtyTerminal::State::installHandlers() {
    for (int signalNumber : restoringSignals) {
        struct sigaction previous {};
        sigaction(signalNumber, nullptr, &previous);
        if (previous.sa_handler == SIG_IGN) continue;  // left ignored, as the caller wanted (nohup, ...)
        install(signalNumber, restoreAndReraise, SA_RESETHAND, previousActions);
    }
    install(SIGWINCH, noteResize, SA_RESTART, previousActions);
    install(SIGCONT, noteContinue, SA_RESTART, previousActions);
    struct sigaction previous {};
    sigaction(SIGTSTP, nullptr, &previous);
    if (previous.sa_handler != SIG_IGN) {  // a shell without job control has it ignored: then nothing stops us
        install(SIGTSTP, restoreAndStop, SA_RESTART, previousActions);
        sigaction(SIGTSTP, nullptr, &signalContext.stopAction);
    }
}

void TtyTerminal::State::removeHandlers() {
    for (const auto& [signalNumber, previous] : previousActions) sigaction(signalNumber, &previous, nullptr);
    previousActions.clear();
}

// Raw mode and the alternate screen; the renderer's picture of the terminal
// is gone with it, so the next frame is drawn whole.
void TtyTerminal::State::takeOver() {
    const termios raw = rawMode(saved);
    tcsetattr(input, TCSANOW, &raw);
    show(enterText);
    renderer.forget();
}

// A terminal that honours the resize request answers with SIGWINCH soon;
// one that ignores it leaves the wait to run out.
void TtyTerminal::State::awaitResizeAnswer() {
    const Clock::time_point deadline = Clock::now() + resizeAnswerWait;
    while (signalContext.resized == 0) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return;
        pollfd watched{wakeRead, POLLIN, 0};
        if (poll(&watched, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) return;
        drainWakes();
    }
}

// The handlers' wake-up bytes only end a poll(); the flags say what happened.
void TtyTerminal::State::drainWakes() const {
    char drained[64];
    while (read(wakeRead, drained, sizeof drained) > 0) {
    }
}

// After a resize or a continue the terminal's screen may hold anything, so
// it is drawn anew: the notice while it is too small, else the whole last
// frame. Returns whether there was anything to take.
bool TtyTerminal::State::takeSignals() {
    const bool continuedNow = signalContext.continued != 0;
    if (!continuedNow && signalContext.resized == 0) return false;
    signalContext.continued = 0;
    signalContext.resized = 0;
    if (continuedNow) takeOver();
    const WindowSize size = windowSize(output);
    tooSmall = size.tooSmall();
    renderer.forget();
    if (tooSmall)
        show(tooSmallNotice(size));
    else if (presented)
        show(renderer.render(lastFrame, lastTypingAt));
    return true;
}

// Keys typed while the screen cannot be seen are dropped.
void TtyTerminal::State::takeInput() {
    char bytes[256];
    const ssize_t count = read(input, bytes, sizeof bytes);
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (count <= 0) throw ProgramEnd(std::string("Das Terminal ist geschlossen worden."_dos));
    lastByte = Clock::now();
    std::vector<std::string> decoded = decoder.feed({bytes, static_cast<std::size_t>(count)});
    if (!tooSmall) keys.insert(keys.end(), decoded.begin(), decoded.end());
}

TtyTerminal::TtyTerminal(int input, int output) : state_(std::make_unique<State>()) {
    throwIfUnusable(input, output);
    State& state = *state_;
    state.input = input;
    state.output = output;
    if (tcgetattr(input, &state.saved) != 0) throw std::runtime_error(std::string("Das Terminal lässt sich nicht einstellen."_dos));
    int wakePipe[2];
    if (pipe(wakePipe) != 0) throw std::runtime_error(std::string("Das Terminal lässt sich nicht einstellen."_dos));
    for (int fd : wakePipe) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    state.wakeRead = wakePipe[0];
    state.wakeWrite = wakePipe[1];
    signalContext.saved = state.saved;
    signalContext.input = input;
    signalContext.output = output;
    signalContext.wakeFd = state.wakeWrite;
    signalContext.resized = 0;
    signalContext.continued = 0;
    signalContext.inUse = true;
    state.installHandlers();
    state.takeOver();
    WindowSize size = windowSize(output);
    if (size.tooSmall()) {
        state.show(resizeRequest(size));
        state.awaitResizeAnswer();
        size = windowSize(output);
    }
    state.tooSmall = size.tooSmall();
    if (state.tooSmall) state.show(tooSmallNotice(size));
}

TtyTerminal::~TtyTerminal() {
    State& state = *state_;
    // Handlers first: a stop or continue from now on finds the terminal as
    // the shell had it.
    state.removeHandlers();
    state.show(restoreText);
    tcsetattr(state.input, TCSANOW, &state.saved);
    close(state.wakeRead);
    close(state.wakeWrite);
    signalContext.inUse = false;
    signalContext.wakeFd = -1;
    if (state.keepLastFrame && state.presented) state.show(renderRowsForShell(state.lastFrame));
}

void TtyTerminal::present(const Frame& frame, CursorPosition, std::optional<CursorPosition> typingAt) {
    State& state = *state_;
    state.takeSignals();
    state.lastFrame = frame;
    state.lastTypingAt = typingAt;
    state.presented = true;
    if (!state.tooSmall) state.show(state.renderer.render(frame, typingAt));
}

std::string TtyTerminal::readKey(std::chrono::milliseconds timeout) {
    State& state = *state_;
    const bool waitsForKey = timeout == Terminal::untilKey;
    const Clock::time_point deadline = waitsForKey ? Clock::time_point::max() : Clock::now() + timeout;
    for (;;) {
        if (!state.keys.empty()) {
            std::string key = std::move(state.keys.front());
            state.keys.pop_front();
            return key;
        }
        if (state.takeSignals() && waitsForKey) return {};
        const Clock::time_point now = Clock::now();
        const Clock::time_point escDeadline = state.lastByte + KeyDecoder::escTimeout;
        if (state.decoder.waiting() && now >= escDeadline) {
            for (std::string& key : state.decoder.timeout())
                if (!state.tooSmall) state.keys.push_back(std::move(key));
            continue;
        }
        if (now >= deadline) return {};
        // No timer at all unless a timed wait or a lone Esc asks for one.
        const Clock::time_point wakeAt = state.decoder.waiting() ? std::min(deadline, escDeadline) : deadline;
        int wait = -1;
        if (wakeAt != Clock::time_point::max())
            wait = static_cast<int>(std::min<std::chrono::milliseconds::rep>(
                std::chrono::ceil<std::chrono::milliseconds>(wakeAt - now).count(), 24 * 60 * 60 * 1000));
        pollfd watched[2] = {{state.input, POLLIN, 0}, {state.wakeRead, POLLIN, 0}};
        if (poll(watched, 2, wait) < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(std::string("Die Tastatur lässt sich nicht lesen."_dos));
        }
        if (watched[1].revents != 0) state.drainWakes();
        if (watched[0].revents != 0) state.takeInput();
    }
}

void TtyTerminal::beep(int, int) {
    if (!state_->tooSmall) state_->show("\a");
}

void TtyTerminal::keepLastFrame() { state_->keepLastFrame = true; }
