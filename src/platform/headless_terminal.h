#pragma once
// The terminal of the commands that run without one (from make, CI, a
// script): the screen goes nowhere and no key ever comes. Such a command
// never waits for a key; one that did would be a fault of the command, and
// it ends at once instead of hanging.

#include <stdexcept>

#include "platform/terminal.h"

class HeadlessTerminal : public Terminal {
public:
    void present(const Frame&, CursorPosition, std::optional<CursorPosition>) override {}
    std::string readKey(std::chrono::milliseconds) override {
        throw std::logic_error("a command without a terminal waited for a key");
    }
    void beep(int, int) override {}
};
