#pragma once
// The 80x25 DOS text screen the program draws on: cells with colours, a
// cursor, a text window that confines clearing and scrolling, key polls and
// pauses. What it holds is shown on the Terminal whenever the program waits.

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/terminal.h"

class TextConsole {
public:
    explicit TextConsole(Terminal& terminal);

    void clear();
    void setColour(int foreground, int background);
    void moveTo(int row, int column);
    // Text passing column 80 continues on the next row; a row filled up to
    // column 80 wraps only when the next character comes, so filling row 25
    // never scrolls.
    void write(std::string_view text);
    void writeLine(std::string_view text = {});
    void setTextWindow(int top, int bottom);
    void resetTextWindow();

    int cursorRow() const { return row_; }
    // 81 right after column 80 was written (the wrap is still pending).
    int cursorColumn() const { return column_; }
    int foreground() const { return foreground_; }
    int background() const { return background_; }
    int windowTop() const { return top_; }
    int windowBottom() const { return bottom_; }

    // Returns the next key, waiting for it without using the processor;
    // "" only when the wait was broken off (the window was resized, the
    // program continued after a stop), so a polling loop goes round again.
    std::string pollKey();
    // Returns a key that is waiting already, or "" at once.
    std::string keyIfWaiting();
    // Waits the given time or until a key comes; that key stays waiting.
    void pause(double seconds);
    // Shows what is drawn first, so that the tone comes with the screen
    // that explains it.
    void beep(int hertz, int milliseconds);
    // Shows what is drawn now; waiting for a key or pausing does it anyway.
    void present();
    // Shows what is drawn when the last present is about 50 ms old or more.
    // A counter that changes with every record of a long file is seen to
    // move without a frame sent to the terminal for each record.
    void presentProgress();

    // The terminal's cursor is shown at this cell while the program waits
    // for a key, as long as no hideCursor() follows; it is hidden otherwise.
    // Only the places where the user types show it (TypingCursor).
    void showCursorAt(int row, int column);
    void hideCursor();

    const Frame& frame() const { return cells_; }
    const Cell& cell(int row, int column) const { return cells_[cellIndex(row, column)]; }

private:
    std::string nextKey(std::chrono::milliseconds timeout);
    void newLine();
    void scrollWindow();
    void blankRow(int row);

    Terminal& terminal_;
    Frame cells_{};
    int row_ = 1;
    int column_ = 1;
    int foreground_ = 7;
    int background_ = 0;
    int top_ = 1;
    int bottom_ = screenRows;
    std::deque<std::string> waitingKeys_;
    std::chrono::steady_clock::time_point lastPresent_{};
    std::optional<CursorPosition> typingAt_;
};

// Shows the terminal's cursor at the place the user types while it lives,
// and hides it again however the input ends.
class TypingCursor {
public:
    explicit TypingCursor(TextConsole& console) : console_(console) {}
    ~TypingCursor() { console_.hideCursor(); }
    TypingCursor(const TypingCursor&) = delete;
    TypingCursor& operator=(const TypingCursor&) = delete;

    void at(int row, int column) { console_.showCursorAt(row, column); }

private:
    TextConsole& console_;
};
