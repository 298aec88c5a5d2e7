#include "platform/tty_terminal.h"

#include <stdexcept>

// Placeholder: the real terminal layer replaces this file.
TtyTerminal::TtyTerminal() { throw std::runtime_error("Kein Terminal"); }
TtyTerminal::~TtyTerminal() = default;
void TtyTerminal::present(const Frame&, CursorPosition) {}
std::string TtyTerminal::readKey(std::chrono::milliseconds) { return {}; }
void TtyTerminal::beep(int, int) {}
void TtyTerminal::keepLastFrame() {}
