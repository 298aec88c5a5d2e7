#pragma once
// Reading a presented frame in tests: rows as text, cells' colours.

#include <string>

#include "platform/terminal.h"

// The 80 characters of a row (CP437 bytes).
inline std::string screenRow(const Frame& frame, int row) {
    std::string text;
    for (int column = 1; column <= screenColumns; ++column) text += frame[cellIndex(row, column)].character;
    return text;
}

// The row without its trailing blanks.
inline std::string screenLine(const Frame& frame, int row) {
    std::string text = screenRow(frame, row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// "fg/bg" of one cell, so a failing comparison says what it saw.
inline std::string cellColour(const Frame& frame, int row, int column) {
    const Cell& cell = frame[cellIndex(row, column)];
    return std::to_string(cell.foreground) + "/" + std::to_string(cell.background);
}

// The colours of a run of cells, when they all agree; otherwise "mixed at <column>".
inline std::string runColour(const Frame& frame, int row, int firstColumn, int lastColumn) {
    const std::string first = cellColour(frame, row, firstColumn);
    for (int column = firstColumn + 1; column <= lastColumn; ++column)
        if (cellColour(frame, row, column) != first) return "mixed at " + std::to_string(column);
    return first;
}

// One letter per cell of a row for the colours screens use: '.' 7/0,
// 'Y' 14/0, 'G' 2/0, 'R' 12/0, 'b' 7/1, 'B' 14/1, 'L' 10/1, 'r' 14/4,
// 'k' 23/1 (blinking), 'h' 1/7; '?' anything else.
inline std::string colourMap(const Frame& frame, int row) {
    std::string map;
    for (int column = 1; column <= screenColumns; ++column) {
        const std::string colour = cellColour(frame, row, column);
        map += colour == "7/0" ? '.' : colour == "14/0" ? 'Y' : colour == "2/0" ? 'G' : colour == "12/0" ? 'R'
             : colour == "7/1" ? 'b' : colour == "14/1" ? 'B' : colour == "10/1" ? 'L' : colour == "14/4" ? 'r'
             : colour == "23/1" ? 'k' : colour == "1/7" ? 'h' : '?';
    }
    return map;
}
