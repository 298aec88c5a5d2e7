#pragma once
// The 80x25 DOS text screen the program draws on: cells with colours, a
// cursor, a text window that confines clearing and scrolling, key polls and
// pauses. What it holds is shown on the Terminal whenever the program waits.

#include <chrono>
#include <deque>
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

    // Returns a waiting key or "" after a short wait that keeps an idle
    // program from spinning.
    std::string pollKey();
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

    const Frame& frame() const { return cells_; }
    const Cell& cell(int row, int column) const { return cells_[cellIndex(row, column)]; }

private:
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
};
