/*
 * Compares each frame with the last one sent and turns the differences into escape sequences and
 * UTF-8. Cells are visited row by row from the left; for a changed one the cursor is moved, the
 * colour set and the glyph written, while row_, column_ and colour_ track what the terminal then
 * holds. That tracking is right only if the returned bytes reach the terminal complete and in
 * order. The rows for the shell are built from the same colour code but without this state.
 */
#include "platform/ansi_renderer.h"

#include <algorithm>

#include "platform/utf8_glyphs.h"

namespace {

constexpr std::string_view csi = "\x1b[";

// DOS colour numbers have blue in bit 0 and red in bit 2, ANSI ones the
// other way round; green and the bright bit stay.
constexpr int ansiColour(int dosColour) {
    return (dosColour & 0b1010) | ((dosColour & 1) << 2) | ((dosColour & 4) >> 2);
}

// The mask drops the blink bit, which setColour sends as its own attribute. DOS 12 becomes ANSI 9
// and so code 91; DOS 1 becomes 4 and code 34.
constexpr int foregroundCode(int dosForeground) {
    const int ansi = ansiColour(dosForeground & 15);
    return ansi >= 8 ? 90 + (ansi - 8) : 30 + ansi;
}

constexpr int backgroundCode(int dosBackground) { return 40 + ansiColour(dosBackground & 7); }

constexpr bool blinks(CellColour colour) { return colour.foreground >= 16; }

CellColour colourOf(const Cell& cell) {
    return {static_cast<std::uint8_t>(cell.foreground & 31), static_cast<std::uint8_t>(cell.background & 7)};
}

void appendNumber(std::string& out, int number) { out += std::to_string(number); }

void addParameter(std::string& parameters, int number) {
    if (!parameters.empty()) parameters += ';';
    appendNumber(parameters, number);
}

// Sets only what differs from the colour the terminal has; when that is not
// known, resets every attribute first.
void setColour(std::string& out, std::optional<CellColour>& current, CellColour wanted) {
    if (current == wanted) return;
    std::string parameters;
    if (!current) {
        // Foreground 7 on background 1 gives "0;37;44".
        addParameter(parameters, 0);
        if (blinks(wanted)) addParameter(parameters, 5);
        addParameter(parameters, foregroundCode(wanted.foreground));
        addParameter(parameters, backgroundCode(wanted.background));
    } else {
        // Since colourOf masks both values, colours that differ pass at least one of these three
        // tests. An empty parameter list would reset every attribute.
        if (blinks(wanted) != blinks(*current)) addParameter(parameters, blinks(wanted) ? 5 : 25);
        if ((wanted.foreground & 15) != (current->foreground & 15))
            addParameter(parameters, foregroundCode(wanted.foreground));
        if (wanted.background != current->background) addParameter(parameters, backgroundCode(wanted.background));
    }
    out += csi;
    out += parameters;
    out += 'm';
    current = wanted;
}

int digits(int number) { return number >= 10 ? 2 : 1; }

const Cell& cellAt(const Frame& frame, int row, int column) { return frame[cellIndex(row, column)]; }

}  // namespace

std::string AnsiRenderer::render(const Frame& frame, std::optional<CursorPosition> cursor) {
    std::string out;
    const bool everyCell = !sent_;
    if (everyCell) {
        // Clears what lies outside 80x25 on a larger terminal, too.
        out += "\x1b[0m\x1b[2J";
        // Row 0 matches no cell, so the first moveTo sends an absolute position.
        row_ = 0;
        column_ = 0;
        colour_.reset();
        cursorShown_.reset();
    }
    // Hidden before drawing, so it does not run across the screen; shown
    // after it has reached its cell.
    if (!cursor && cursorShown_ != false) {
        out += "\x1b[?25l";
        cursorShown_ = false;
    }
    for (int row = 1; row <= screenRows; ++row)
        for (int column = 1; column <= screenColumns; ++column)
            if (everyCell || cellAt(frame, row, column) != cellAt(*sent_, row, column))
                drawCell(out, frame, row, column);
    sent_ = frame;
    if (cursor) {
        moveTo(out, frame, std::clamp(cursor->row, 1, screenRows), std::clamp(cursor->column, 1, screenColumns));
        // An empty optional is unequal to both true and false, so an unknown state always sends
        // the sequence.
        if (cursorShown_ != true) {
            out += "\x1b[?25h";
            cursorShown_ = true;
        }
    }
    return out;
}

void AnsiRenderer::forget() { sent_.reset(); }

void AnsiRenderer::drawCell(std::string& out, const Frame& frame, int row, int column) {
    const Cell& cell = cellAt(frame, row, column);
    moveTo(out, frame, row, column);
    setColour(out, colour_, colourOf(cell));
    out += utf8_glyphs::of(cell.character);
    column_ = column == screenColumns ? 0 : column + 1;
}

void AnsiRenderer::moveTo(std::string& out, const Frame& frame, int row, int column) {
    if (row_ == row && column_ == column) return;
    // The gap cells already show what frame holds: changed cells further left were drawn first.
    // Writing them again therefore alters nothing on the screen.
    if (row_ == row && column_ != 0 && column_ < column && writeGap(out, frame, row, column)) return;
    out += csi;
    if (row_ == row) {
        if (column != 1) appendNumber(out, column);
        out += 'G';
    } else {
        // Omitted numbers count as 1: row 6, column 1 is "6H", row 1, column 5 is "1;5H", and the
        // top left corner just "H".
        if (row != 1 || column != 1) appendNumber(out, row);
        if (column != 1) {
            out += ';';
            appendNumber(out, column);
        }
        out += 'H';
    }
    row_ = row;
    column_ = column;
}

// A short run of unchanged cells in the colour already set is cheaper to
// write again than to jump over.
bool AnsiRenderer::writeGap(std::string& out, const Frame& frame, int row, int column) {
    if (!colour_) return false;
    // The jump costs two bytes of csi, the digits and 'G': 5 bytes for column 12. Three ASCII
    // cells from column 9 are rewritten instead; a tie goes to the jump.
    const std::size_t jumpLength = column == 1 ? 3 : 3 + static_cast<std::size_t>(digits(column));
    std::size_t gapLength = 0;
    for (int gapColumn = column_; gapColumn < column; ++gapColumn) {
        const Cell& cell = cellAt(frame, row, gapColumn);
        if (colourOf(cell) != *colour_) return false;
        gapLength += utf8_glyphs::of(cell.character).size();
        if (gapLength >= jumpLength) return false;
    }
    // Written only after the whole gap has been measured, so a refusal leaves out untouched for
    // moveTo's jump.
    for (int gapColumn = column_; gapColumn < column; ++gapColumn)
        out += utf8_glyphs::of(cellAt(frame, row, gapColumn).character);
    column_ = column;
    return true;
}

namespace {

// The foreground does not matter, as these characters draw nothing in it.
bool looksBlank(const Cell& cell) {
    return (cell.character == ' ' || cell.character == '\0' || cell.character == '\xFF') &&
           (cell.background & 7) == 0;
}

// 0 when the whole row is blank.
int lastVisibleColumn(const Frame& frame, int row) {
    int column = screenColumns;
    while (column >= 1 && looksBlank(cellAt(frame, row, column))) --column;
    return column;
}

}  // namespace

std::string renderRowsForShell(const Frame& frame) {
    int lastRow = screenRows;
    while (lastRow >= 1 && lastVisibleColumn(frame, lastRow) == 0) --lastRow;
    std::string out;
    for (int row = 1; row <= lastRow; ++row) {
        // Starts unknown in each row because the row before ended with a reset.
        std::optional<CellColour> colour;
        const int lastColumn = lastVisibleColumn(frame, row);
        for (int column = 1; column <= lastColumn; ++column) {
            const Cell& cell = cellAt(frame, row, column);
            setColour(out, colour, colourOf(cell));
            out += utf8_glyphs::of(cell.character);
        }
        // A blank row between visible ones has set no colour and becomes a bare line break.
        if (colour) out += "\x1b[0m";
        out += "\r\n";
    }
    return out;
}
