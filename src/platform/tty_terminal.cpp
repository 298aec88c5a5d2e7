#include "platform/tty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <deque>
#include <stdexcept>
#include <vector>

#include "console/codepage.h"
#include "platform/ansi_renderer.h"
#include "platform/failures.h"
#include "platform/key_decoder.h"

namespace {

using Clock = std::chrono::steady_clock;

// Reset colours, show the cursor, leave the alternate screen (which puts
// back the shell's screen and its cursor).
constexpr char restoreText[] = "\x1b[0m\x1b[?25h\x1b[?1049l";
constexpr char enterText[] = "\x1b[?1049h\x1b[?25h";

// A signal handler can be handed nothing, so what it needs lies here: set
// completely before the handlers are installed and left alone while they are.
struct SignalContext {
    termios saved{};
    int wakeFd = -1;
    bool inUse = false;
};
SignalContext signalContext;

constexpr int restoringSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// Only async-signal-safe calls: one write, one tcsetattr, then the signal
// again with its default action (the handler was installed with
// SA_RESETHAND), which ends the program as it would have without us.
void restoreAndReraise(int signalNumber) {
    [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, restoreText, sizeof restoreText - 1);
    tcsetattr(STDIN_FILENO, TCSANOW, &signalContext.saved);
    raise(signalNumber);
}

// Wakes readKey's poll(); the resize itself is handled there.
void wakeOnResize(int) {
    const int savedErrno = errno;
    const char byte = 'w';
    [[maybe_unused]] const ssize_t written = write(signalContext.wakeFd, &byte, 1);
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
    // restores the terminal. Ctrl-Z would stop it with the terminal still
    // raw, and the DOS program had no such key, so it is switched off.
    mode.c_cc[VSUSP] = _POSIX_VDISABLE;
    mode.c_cc[VMIN] = 1;  // read() returns as soon as one byte is there
    mode.c_cc[VTIME] = 0;  // and waits with no timer of its own: poll() does the waiting
    return mode;
}

void writeAll(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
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

WindowSize windowSize() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return {};
    return {size.ws_row, size.ws_col};
}

// The notice, wrapped at blanks to the width there is.
std::string tooSmallNotice(WindowSize size) {
    const std::string text = std::string("Das Fenster ist zu klein: Bitte auf mindestens 80 x 25 Zeichen vergrößern. Jetzt: "_dos) +
                             std::to_string(size.columns) + " x " + std::to_string(size.rows) + ".";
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

void throwIfNoTerminal() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
        throw std::runtime_error(std::string(
            "Kein Terminal: Das Programm läuft nur in einem Terminal, ohne Umleitung von Ein- und Ausgabe."_dos));
    if (signalContext.inUse) throw std::logic_error("only one TtyTerminal at a time");
}

}  // namespace

struct TtyTerminal::State {
    termios saved{};
    int wakeRead = -1;
    int wakeWrite = -1;
    std::vector<std::pair<int, struct sigaction>> previousActions;

    AnsiRenderer renderer;
    KeyDecoder decoder;
    std::deque<std::string> keys;
    Clock::time_point lastByte{};

    Frame lastFrame{};
    CursorPosition lastCursor{};
    bool presented = false;
    bool tooSmall = false;
    bool keepLastFrame = false;

    void installHandlers();
    void removeHandlers();
    void takeResize();
    void takeInput();
};

void TtyTerminal::State::installHandlers() {
    struct sigaction action {};
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    action.sa_handler = restoreAndReraise;
    for (int signalNumber : restoringSignals) {
        struct sigaction previous {};
        sigaction(signalNumber, nullptr, &previous);
        if (previous.sa_handler == SIG_IGN) continue;  // left ignored, as the caller wanted (nohup, ...)
        sigaction(signalNumber, &action, nullptr);
        previousActions.emplace_back(signalNumber, previous);
    }
    struct sigaction resize {};
    sigemptyset(&resize.sa_mask);
    resize.sa_flags = SA_RESTART;
    resize.sa_handler = wakeOnResize;
    struct sigaction previous {};
    sigaction(SIGWINCH, &resize, &previous);
    previousActions.emplace_back(SIGWINCH, previous);
}

void TtyTerminal::State::removeHandlers() {
    for (const auto& [signalNumber, previous] : previousActions) sigaction(signalNumber, &previous, nullptr);
    previousActions.clear();
}

// After a resize the terminal's screen may hold anything, so it is drawn
// anew: the notice while it is too small, else the whole last frame.
void TtyTerminal::State::takeResize() {
    char drained[64];
    while (read(wakeRead, drained, sizeof drained) > 0) {
    }
    const WindowSize size = windowSize();
    tooSmall = size.tooSmall();
    renderer.forget();
    if (tooSmall)
        writeAll(tooSmallNotice(size));
    else if (presented)
        writeAll(renderer.render(lastFrame, lastCursor));
}

// Keys typed while the screen cannot be seen are dropped.
void TtyTerminal::State::takeInput() {
    char bytes[256];
    const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (count <= 0) throw ProgramEnd(std::string("Das Terminal ist geschlossen worden."_dos));
    lastByte = Clock::now();
    std::vector<std::string> decoded = decoder.feed({bytes, static_cast<std::size_t>(count)});
    if (!tooSmall) keys.insert(keys.end(), decoded.begin(), decoded.end());
}

TtyTerminal::TtyTerminal() : state_(std::make_unique<State>()) {
    throwIfNoTerminal();
    State& state = *state_;
    if (tcgetattr(STDIN_FILENO, &state.saved) != 0) throw std::runtime_error(std::string("Das Terminal lässt sich nicht einstellen."_dos));
    int wake[2];
    if (pipe(wake) != 0) throw std::runtime_error(std::string("Das Terminal lässt sich nicht einstellen."_dos));
    for (int fd : wake) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    state.wakeRead = wake[0];
    state.wakeWrite = wake[1];
    signalContext = {state.saved, state.wakeWrite, true};
    state.installHandlers();
    const termios raw = rawMode(state.saved);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    writeAll(enterText);
    const WindowSize size = windowSize();
    state.tooSmall = size.tooSmall();
    if (state.tooSmall) writeAll(tooSmallNotice(size));
}

TtyTerminal::~TtyTerminal() {
    State& state = *state_;
    writeAll(restoreText);
    tcsetattr(STDIN_FILENO, TCSANOW, &state.saved);
    state.removeHandlers();
    close(state.wakeRead);
    close(state.wakeWrite);
    signalContext = {};
    if (state.keepLastFrame && state.presented) writeAll(renderRowsForShell(state.lastFrame));
}

void TtyTerminal::present(const Frame& frame, CursorPosition cursor) {
    State& state = *state_;
    state.lastFrame = frame;
    state.lastCursor = cursor;
    state.presented = true;
    if (!state.tooSmall) writeAll(state.renderer.render(frame, cursor));
}

std::string TtyTerminal::readKey(std::chrono::milliseconds timeout) {
    State& state = *state_;
    const Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        if (!state.keys.empty()) {
            std::string key = std::move(state.keys.front());
            state.keys.pop_front();
            return key;
        }
        const Clock::time_point now = Clock::now();
        const Clock::time_point escDeadline = state.lastByte + KeyDecoder::escTimeout;
        if (state.decoder.waiting() && now >= escDeadline) {
            for (std::string& key : state.decoder.timeout()) state.keys.push_back(std::move(key));
            continue;
        }
        if (now >= deadline) return {};
        const Clock::time_point wakeAt = state.decoder.waiting() ? std::min(deadline, escDeadline) : deadline;
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(wakeAt - now);
        pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {state.wakeRead, POLLIN, 0}};
        if (poll(watched, 2, static_cast<int>(wait.count())) < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(std::string("Die Tastatur lässt sich nicht lesen."_dos));
        }
        if (watched[1].revents != 0) state.takeResize();
        if (watched[0].revents != 0) state.takeInput();
    }
}

void TtyTerminal::beep(int, int) {
    if (!state_->tooSmall) writeAll("\a");
}

void TtyTerminal::keepLastFrame() { state_->keepLastFrame = true; }
