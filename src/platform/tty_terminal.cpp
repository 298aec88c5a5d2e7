#include "platform/tty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <stdexcept>
#include <vector>

#include "platform/ansi_renderer.h"
#include "platform/codepage.h"
#include "platform/failures.h"
#include "platform/key_decoder.h"
#include "platform/terminal_type.h"
#include "platform/tty_signals.h"
#include "platform/window_size.h"

namespace {

using Clock = std::chrono::steady_clock;

// The renderer hides or shows the cursor with the first frame.
constexpr char enterText[] = "\x1b[?1049h";

// How long a terminal that was asked to grow to 80x25 gets before the
// notice says it is too small.
constexpr auto resizeAnswerWait = std::chrono::milliseconds(300);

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
}

}  // namespace

struct TtyTerminal::State {
    int input = 0;
    int output = 1;
    termios saved{};
    int wakeRead = -1;
    int wakeWrite = -1;
    SavedSignalActions previousActions;

    AnsiRenderer renderer;
    KeyDecoder decoder;
    std::deque<std::string> keys;
    Clock::time_point lastByte{};

    Frame lastFrame{};
    std::optional<CursorPosition> lastTypingAt;
    bool presented = false;
    bool tooSmall = false;
    bool keepLastFrame = false;

    void takeOver();
    void awaitResizeAnswer();
    bool takeSignals();
    void takeInput();
    void drainWakes() const;
    void show(std::string_view bytes) const { writeAll(output, bytes); }
};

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
    while (!resizeSeen()) {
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
    const SignalsSeen seen = takeSignalsSeen();
    if (!seen.continued && !seen.resized) return false;
    if (seen.continued) takeOver();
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
    try {
        state.previousActions = watchTerminalSignals(input, output, state.saved, state.wakeWrite);
    } catch (...) {
        close(state.wakeRead);
        close(state.wakeWrite);
        throw;
    }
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
    stopWatchingTerminalSignals(state.previousActions);
    state.show(terminalRestoreText);
    tcsetattr(state.input, TCSANOW, &state.saved);
    close(state.wakeRead);
    close(state.wakeWrite);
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
