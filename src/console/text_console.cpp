/*
 * Keeps the screen as an array of cells that drawing changes in memory only; present() hands it to
 * the terminal. Key requests and pauses present first, unless a key is already queued. pause()
 * fills that queue and nextKey() empties it before it asks the terminal, so keys keep their order.
 */
#include "console/text_console.h"

#include <algorithm>

namespace {
constexpr auto progressInterval = std::chrono::milliseconds(50);
}

TextConsole::TextConsole(Terminal& terminal) : terminal_(terminal) {}

void TextConsole::blankRow(int row) {
    const Cell blank{' ', static_cast<std::uint8_t>(foreground_), static_cast<std::uint8_t>(background_)};
    std::fill_n(cells_.begin() + static_cast<std::ptrdiff_t>(cellIndex(row, 1)), screenColumns, blank);
}

void TextConsole::clear() {
    for (int row = top_; row <= bottom_; ++row) blankRow(row);
    row_ = top_;
    column_ = 1;
}

// Values are masked, not clamped: background 9 becomes 1.
void TextConsole::setColour(int foreground, int background) {
    foreground_ = foreground & 31;
    background_ = background & 7;
}

// Limited to the screen, not to the text window, so the status bar can be written while a smaller
// window is set.
void TextConsole::moveTo(int row, int column) {
    row_ = std::clamp(row, 1, screenRows);
    column_ = std::clamp(column, 1, screenColumns);
}

void TextConsole::write(std::string_view text) {
    const auto foreground = static_cast<std::uint8_t>(foreground_);
    const auto background = static_cast<std::uint8_t>(background_);
    while (!text.empty()) {
        // Carries out the wrap left pending by column 81. Afterwards at least one column is free,
        // so every round takes some text.
        if (column_ > screenColumns) newLine();
        // The part of the text that fits on the rest of the row.
        const std::string_view part = text.substr(0, static_cast<std::size_t>(screenColumns - column_ + 1));
        Cell* cell = &cells_[cellIndex(row_, column_)];
        for (char character : part) *cell++ = {character, foreground, background};
        column_ += static_cast<int>(part.size());
        text.remove_prefix(part.size());
    }
}

void TextConsole::writeLine(std::string_view text) {
    write(text);
    newLine();
}

void TextConsole::newLine() {
    column_ = 1;
    // Only the window's last row scrolls. A cursor outside the window moves down until row 25 and
    // then stays on that row.
    if (row_ == bottom_)
        scrollWindow();
    else if (row_ < screenRows)
        ++row_;
}

void TextConsole::scrollWindow() {
    auto first = cells_.begin() + static_cast<std::ptrdiff_t>(cellIndex(top_, 1));
    auto last = cells_.begin() + static_cast<std::ptrdiff_t>(cellIndex(bottom_ + 1, 1));
    // Moves the rows below the first up by one. The target lies before the source, so the forward
    // copy is sound although they overlap; in a window of one row nothing is copied.
    std::copy(first + screenColumns, last, first);
    blankRow(bottom_);
}

void TextConsole::setTextWindow(int top, int bottom) {
    top_ = std::clamp(top, 1, screenRows);
    // Clamped against the new top, so the window has at least one row.
    bottom_ = std::clamp(bottom, top_, screenRows);
    row_ = top_;
    column_ = 1;
}

void TextConsole::resetTextWindow() { setTextWindow(1, screenRows); }

void TextConsole::present() {
    // A pending wrap has column 81, which is no cell; the cursor is reported at 80.
    terminal_.present(cells_, {row_, std::min(column_, screenColumns)}, typingAt_);
    lastPresent_ = std::chrono::steady_clock::now();
}

void TextConsole::presentProgress() {
    if (std::chrono::steady_clock::now() - lastPresent_ >= progressInterval) present();
}

std::string TextConsole::nextKey(std::chrono::milliseconds timeout) {
    if (!waitingKeys_.empty()) {
        std::string key = std::move(waitingKeys_.front());
        waitingKeys_.pop_front();
        return key;
    }
    present();
    return terminal_.readKey(timeout);
}

std::string TextConsole::pollKey() { return nextKey(Terminal::untilKey); }

// Even with no time to wait, an empty queue means the screen is presented.
std::string TextConsole::keyIfWaiting() { return nextKey(std::chrono::milliseconds(0)); }

void TextConsole::showCursorAt(int row, int column) {
    typingAt_ = CursorPosition{std::clamp(row, 1, screenRows), std::clamp(column, 1, screenColumns)};
}

void TextConsole::hideCursor() { typingAt_.reset(); }

void TextConsole::pause(double seconds) {
    // A key still queued ends the pause at once, without presenting.
    if (!waitingKeys_.empty()) return;
    present();
    auto key = terminal_.readKey(std::chrono::milliseconds(static_cast<long>(seconds * 1000)));
    if (!key.empty()) waitingKeys_.push_back(std::move(key));
}

void TextConsole::beep(int hertz, int milliseconds) {
    present();
    terminal_.beep(hertz, milliseconds);
}
