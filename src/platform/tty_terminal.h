#pragma once
// The real terminal on standard input and output: raw keyboard, alternate
// screen, the DOS screen drawn through AnsiRenderer, keys through KeyDecoder.
// The terminal is restored on every way out: destruction, SIGINT, SIGTERM,
// SIGHUP and fatal signals.

#include <memory>

#include "platform/terminal.h"

class TtyTerminal : public Terminal {
public:
    // Takes over the terminal; throws std::runtime_error (German text) when
    // standard input or output is no terminal.
    TtyTerminal();
    ~TtyTerminal() override;
    TtyTerminal(const TtyTerminal&) = delete;
    TtyTerminal& operator=(const TtyTerminal&) = delete;

    void present(const Frame& frame, CursorPosition cursor) override;
    std::string readKey(std::chrono::milliseconds timeout) override;
    void beep(int hertz, int milliseconds) override;

    // When the terminal is restored, the last frame's rows (down to its last
    // row that is not blank) are printed on the normal screen, so the closing
    // text stays visible in the shell, as it did on DOS.
    void keepLastFrame();

private:
    struct State;
    std::unique_ptr<State> state_;
};
