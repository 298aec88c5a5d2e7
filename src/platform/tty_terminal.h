#pragma once
// The real terminal: raw keyboard, alternate screen, the DOS screen drawn
// through AnsiRenderer, keys through KeyDecoder. The terminal is restored on
// every way out: destruction, SIGINT, SIGTERM, SIGHUP and fatal signals; a
// stop from outside (SIGTSTP) restores it before the program stops, and
// SIGCONT takes it over again and draws the whole screen anew.

#include <memory>

#include "platform/terminal.h"

class TtyTerminal : public Terminal {
public:
    // Takes over the terminal on input and output (standard input and
    // output by default); throws std::runtime_error (German text) when they
    // are no terminal or one that cannot place the cursor.
    explicit TtyTerminal(int input = 0, int output = 1);
    ~TtyTerminal() override;
    TtyTerminal(const TtyTerminal&) = delete;
    TtyTerminal& operator=(const TtyTerminal&) = delete;

    void present(const Frame& frame, CursorPosition cursor, std::optional<CursorPosition> typingAt) override;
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
