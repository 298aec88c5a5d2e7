#pragma once
// The one interface between the program and the screen it runs on: a real
// terminal (TtyTerminal) or a scripted one for tests (ScriptTerminal).

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

inline constexpr int screenRows = 25;
inline constexpr int screenColumns = 80;

// One character cell of the DOS text screen. foreground is 0-15, plus 16 for
// blinking; background is 0-7. The character is a CP437 byte.
struct Cell {
    char character = ' ';
    std::uint8_t foreground = 7;
    std::uint8_t background = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

using Frame = std::array<Cell, screenRows * screenColumns>;

// Rows and columns count from 1, as on the DOS screen.
inline constexpr std::size_t cellIndex(int row, int column) {
    return static_cast<std::size_t>((row - 1) * screenColumns + (column - 1));
}

struct CursorPosition {
    int row = 1;
    int column = 1;
    friend bool operator==(const CursorPosition&, const CursorPosition&) = default;
};

class Terminal {
public:
    // readKey waits this long only for a key: it returns "" only when
    // something else needs the program (the window was resized, the program
    // was continued after a stop).
    static constexpr std::chrono::milliseconds untilKey = std::chrono::milliseconds::max();

    virtual ~Terminal() = default;
    // Shows the frame. cursor is where the program writes next; the
    // terminal's own cursor is shown at typingAt, the cell where the user
    // types, and hidden when there is none.
    virtual void present(const Frame& frame, CursorPosition cursor, std::optional<CursorPosition> typingAt) = 0;
    // Waits at most timeout for a key; "" when none came. A key is one
    // character (Enter 13, Tab 9, Backspace 8, Esc 27, printable CP437) or
    // "\0" followed by the scan code (F1 59, up 72, down 80, Del 83).
    virtual std::string readKey(std::chrono::milliseconds timeout) = 0;
    virtual void beep(int hertz, int milliseconds) = 0;
};
