/*
 * Replays a byte stream into a grid of cells, so that a test can compare the picture it makes with
 * the one it wanted. feed() splits the bytes into escape sequences, control bytes and characters;
 * sequences move the cursor or change the current colours and blink, and printing stamps those
 * into the cell under the cursor. This state lasts from one feed() to the next, but a sequence or
 * a character has to lie whole within one call. Errors are collected rather than thrown, so a
 * caller has to look at errors() after feeding.
 */
#pragma once
// A tiny model of an 80x25 ANSI terminal, just enough to replay what the
// renderer sends: CUP, CHA, ED 2, SGR, UTF-8 text and the pending wrap after
// column 80. Anything else it is sent is recorded as an error, as is text
// that would scroll the screen.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal.h"

// The comparison covers colours and blink as well, so two blanks on different backgrounds are not
// equal.
struct VtCell {
    char32_t character = U' ';
    int foreground = -1;  // ANSI colour index 0-15, -1 the terminal's default
    int background = -1;  // 0-7, -1 the default
    bool blink = false;
    friend bool operator==(const VtCell&, const VtCell&) = default;
};

class VtModel {
public:
    // Each branch moves pos on by at least one byte, also after an error, so the loop comes to an
    // end on any input.
    void feed(std::string_view bytes) {
        std::size_t pos = 0;
        while (pos < bytes.size()) {
            // Where char is signed, bytes from 0x80 up would be negative and be taken for control
            // bytes without the cast.
            const auto byte = static_cast<unsigned char>(bytes[pos]);
            if (byte == 0x1B)
                pos = escape(bytes, pos);
            else if (byte < 0x20 || byte == 0x7F)
                error("control byte " + std::to_string(byte)), ++pos;
            else
                print(decode(bytes, pos));
        }
    }

    // Row and column count from 1, as the cursor's do.
    const VtCell& cell(int row, int column) const { return cells_[cellIndex(row, column)]; }
    CursorPosition cursor() const { return {row_, column_}; }
    bool wrapPending() const { return wrapPending_; }
    bool cursorShown() const { return cursorShown_; }
    const std::vector<std::string>& errors() const { return errors_; }

private:
    void error(std::string what) { errors_.push_back(std::move(what)); }

    // pos is the index of the ESC; the result is the index to go on from. An ESC without [ is
    // skipped alone, so the bytes after it are read as text.
    std::size_t escape(std::string_view bytes, std::size_t pos) {
        if (pos + 1 >= bytes.size() || bytes[pos + 1] != '[') {
            error("ESC without [");
            return pos + 1;
        }
        // -1 marks a number that was left out, and there is at least one entry: "\x1b[m" gives
        // {-1}, "\x1b[;5H" gives {-1, 5}.
        std::vector<int> parameters{-1};
        std::size_t end = pos + 2;
        const bool privateMode = end < bytes.size() && bytes[end] == '?';
        if (privateMode) ++end;
        for (; end < bytes.size(); ++end) {
            const char c = bytes[end];
            if (c == ';')
                parameters.push_back(-1);
            else if (c >= '0' && c <= '9')
                parameters.back() = (parameters.back() < 0 ? 0 : parameters.back() * 10) + (c - '0');
            else
                break;
        }
        if (end == bytes.size()) {
            error("unfinished CSI");
            return end;
        }
        if (privateMode)
            mode(bytes[end], parameters);
        else
            command(bytes[end], parameters);
        return end + 1;
    }

    // A 0 counts as left out too, so "\x1b[0;5H" and "\x1b[;5H" both mean row 1, column 5.
    static int orDefault(const std::vector<int>& parameters, std::size_t i, int fallback) {
        return i < parameters.size() && parameters[i] > 0 ? parameters[i] : fallback;
    }

    void command(char final, const std::vector<int>& parameters) {
        switch (final) {
            case 'H':
                row_ = orDefault(parameters, 0, 1);
                column_ = orDefault(parameters, 1, 1);
                // Placing the cursor cancels a pending wrap; otherwise the next character would
                // land at the start of the following row.
                wrapPending_ = false;
                if (row_ > screenRows || column_ > screenColumns) error("CUP outside the screen");
                break;
            case 'G':
                column_ = orDefault(parameters, 0, 1);
                wrapPending_ = false;
                if (column_ > screenColumns) error("CHA outside the screen");
                break;
            case 'J':
                if (parameters[0] != 2) error("ED other than 2");
                // The blanks take the colours set last, so a colour change before the clear shows
                // in the whole screen. The cursor stays where it is.
                cells_.fill({U' ', foreground_, background_, false});
                break;
            case 'm':
                // A number left out means 0, so "\x1b[m" resets everything.
                for (int parameter : parameters) attribute(parameter < 0 ? 0 : parameter);
                break;
            default: error(std::string("CSI final ") + final);
        }
    }

    // Only the cursor's visibility (DECTCEM).
    void mode(char final, const std::vector<int>& parameters) {
        if (parameters.size() != 1 || parameters[0] != 25 || (final != 'h' && final != 'l'))
            error(std::string("private mode ") + std::to_string(parameters[0]) + final);
        else
            cursorShown_ = final == 'h';
    }

    void attribute(int parameter) {
        if (parameter == 0) {
            foreground_ = background_ = -1;
            blink_ = false;
        } else if (parameter == 5) {
            blink_ = true;
        } else if (parameter == 25) {
            blink_ = false;
        } else if (parameter >= 30 && parameter <= 37) {
            foreground_ = parameter - 30;
        } else if (parameter >= 90 && parameter <= 97) {
            // The bright colours follow the eight plain ones: 91 becomes 9. Backgrounds have no
            // bright form here, so 100 to 107 end up as errors, as does bold.
            foreground_ = parameter - 90 + 8;
        } else if (parameter >= 40 && parameter <= 47) {
            background_ = parameter - 40;
        } else {
            error("SGR " + std::to_string(parameter));
        }
    }

    // Moves pos past the character. At a byte that does not continue it, pos stays on that byte,
    // which is then read as a start of its own.
    char32_t decode(std::string_view bytes, std::size_t& pos) {
        const auto lead = static_cast<unsigned char>(bytes[pos]);
        const int extra = lead < 0x80 ? 0 : lead >= 0xE0 ? (lead >= 0xF0 ? 3 : 2) : 1;
        // The mask keeps the lead byte's payload. For ä, 0xC3 has one extra byte, so 0x3F >> 1 =
        // 0x1F leaves 3; with 0x24 from 0xA4 that makes 3 * 64 + 36 = 0xE4.
        char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        ++pos;
        for (int i = 0; i < extra; ++i, ++pos) {
            if (pos >= bytes.size() || (static_cast<unsigned char>(bytes[pos]) & 0xC0) != 0x80) {
                error("broken UTF-8");
                return U'\uFFFD';
            }
            code = (code << 6) | (static_cast<unsigned char>(bytes[pos]) & 0x3F);
        }
        return code;
    }

    void print(char32_t character) {
        // A character in column 80 leaves the cursor there, and the wrap happens only when another
        // one is printed. So the last cell of the last row can be filled without scrolling.
        if (wrapPending_) {
            wrapPending_ = false;
            column_ = 1;
            if (++row_ > screenRows) {
                error("the screen scrolled");
                // The rows are not moved up: the character overwrites the start of the last row,
                // and the recorded error tells of the scroll.
                row_ = screenRows;
            }
        }
        cells_[cellIndex(row_, column_)] = {character, foreground_, background_, blink_};
        if (column_ == screenColumns)
            wrapPending_ = true;
        else
            ++column_;
    }

    std::array<VtCell, screenRows * screenColumns> cells_{};
    int row_ = 1;
    int column_ = 1;
    bool wrapPending_ = false;
    bool cursorShown_ = true;  // as a terminal starts
    int foreground_ = -1;
    int background_ = -1;
    bool blink_ = false;
    std::vector<std::string> errors_;
};
