#pragma once
// Turns frames of the DOS screen into the bytes that bring an ANSI terminal
// from what it was last sent to the new frame: only changed cells, short
// cursor moves, colour changes only where the colour changes, characters as
// UTF-8. It writes nothing itself, so it can be tested by its bytes.

#include <optional>
#include <string>

#include "platform/terminal.h"

struct CellColour {
    std::uint8_t foreground;  // 0-31, 16 and up blinking
    std::uint8_t background;  // 0-7
    friend bool operator==(const CellColour&, const CellColour&) = default;
};

class AnsiRenderer {
public:
    // The bytes that show frame with the terminal's cursor at the given cell,
    // or hidden when there is none. The first call, and the first after
    // forget(), repaints the whole screen.
    std::string render(const Frame& frame, std::optional<CursorPosition> cursor);

    // The terminal no longer shows what was sent (it was resized, or
    // something else was drawn over it): the next render repaints it all.
    void forget();

private:
    void drawCell(std::string& out, const Frame& frame, int row, int column);
    void moveTo(std::string& out, const Frame& frame, int row, int column);
    bool writeGap(std::string& out, const Frame& frame, int row, int column);

    std::optional<Frame> sent_;
    // Where the terminal's cursor is: row 0 when unknown; column 0 when the
    // row is known but the column is not (after writing column 80 the
    // terminal waits to wrap, or, when it is wider, stands in column 81).
    int row_ = 0;
    int column_ = 0;
    std::optional<CellColour> colour_;  // the colour last set; none when unknown
    std::optional<bool> cursorShown_;   // none when unknown
};

// The frame's rows from row 1 down to its last row that is not blank, with
// their colours, for the normal screen of the shell: each row ends with the
// colours reset and a line break; trailing blanks on black are left off.
std::string renderRowsForShell(const Frame& frame);
